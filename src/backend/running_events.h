// The events that the live-operations team schedules in the cloud: one row an event, in a table of its kind, with a
// window of two texts "yyyy-MM-dd HH:mm:ss" whose order is time order. One scan finds the rows whose window holds the
// present moment, for every kind; each kind's table of fields turns a row into its record.
//
//     fetchRunningEvents(scoreEventTables[Blast], [](std::optional<std::vector<ScoreEventDetails>> running) {
//         if (running) ...
//     });
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "backend/records/cloud_road.h"
#include "platform/cloud_answer.h"
#include "platform/table_store.h"
#include "prelude/parse.h"

namespace puffmere {

// One attribute of an event row. A number that is not a whole number reads as `fallback`; an attribute that the row
// lacks leaves the record's own value.
template <class Record>
struct EventField {
    std::string_view name;
    std::variant<std::string Record::*, int Record::*> member;
    int fallback = 0;
};

// An event table: its name, the attribute that tells one event from another, and the fields of its records.
template <class Record>
struct EventTable {
    std::string_view table;
    std::string_view id;
    std::span<const EventField<Record>> fields;
};

// Every running row of the table, each event once (a row that comes again on a later page keeps its first arrival),
// in the order the pages brought them. Nothing when the cloud may not be asked (sync off, offline, no consent) or a
// page failed, which ends the scan.
void scanRunningEvents(std::string_view table, std::string_view idAttribute,
                       Reply<std::optional<std::vector<Item>>> done, const CloudRoad& road = gameRoad());

template <class Record>
Record decodeEventRow(const Item& row, std::span<const EventField<Record>> fields) {
    Record record;
    for (const EventField<Record>& field : fields) {
        const auto found = row.find(field.name);
        if (found == row.end()) continue;
        std::visit(
            [&](auto member) {
                using Value = std::remove_cvref_t<decltype(record.*member)>;
                if constexpr (std::is_same_v<Value, int>)
                    record.*member = TryParseInt(found->second.text(), field.fallback);
                else
                    record.*member = found->second.text();
            },
            field.member);
    }
    return record;
}

template <class Record>
void fetchRunningEvents(const EventTable<Record>& table, Reply<std::optional<std::vector<Record>>> done,
                        const CloudRoad& road = gameRoad()) {
    scanRunningEvents(
        table.table, table.id,
        [fields = table.fields, done = std::move(done)](std::optional<std::vector<Item>> rows) {
            if (!rows) return done(std::nullopt);
            std::vector<Record> records;
            for (const Item& row : *rows) records.push_back(decodeEventRow(row, fields));
            done(std::move(records));
        },
        road);
}

}  // namespace puffmere
