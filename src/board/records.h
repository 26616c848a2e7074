// The list of a level's records. Each folder adds its own, in its records.cpp.
#pragma once

#include "board/record.h"

namespace puffmere {

class RecordList {
public:
    void createAll(Object& levelScreen);

    template <class T>
    void add() {
        T& added = host_->add<T>();
        openRecord<T> = added;
        records_.emplace_back(added);
    }

    template <class Hook, class... Args>
    void call(Hook hook, const Args&... args) const {
        for (const Ref<Record>& record : records_) ((*record).*hook)(args...);
    }

private:
    Ref<Object> host_;
    std::vector<Ref<Record>> records_;
};

// In the order in which they are added, after the shared records of this folder.
void addModelRecords(RecordList& records);
void addSetupRecords(RecordList& records);
void addObjectivesRecords(RecordList& records);
void addMatchingRecords(RecordList& records);
void addDestructionRecords(RecordList& records);
void addCreaturesRecords(RecordList& records);
void addHazardsRecords(RecordList& records);
void addPowersRecords(RecordList& records);
void addInputRecords(RecordList& records);
void addFlowRecords(RecordList& records);

}  // namespace puffmere
