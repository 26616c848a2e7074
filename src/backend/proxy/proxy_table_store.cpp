/*
 * Carries out the game's table operations over the proxy: each request becomes the proxy's JSON,
 * goes out through `AwsPhp`, and comes back as rows, a write result or a `CloudError`. Reading one
 * row is done as a query by its key, and a batch as separate puts; making a table and deleting a
 * row are answered with a validation fault without being sent. Expired tokens are dealt with below
 * this layer, so a token fault seen here is one that a second sending did not cure.
 */
#include "backend/proxy/proxy_table_store.h"

#include "backend/proxy/aws_php.h"
#include "backend/table_requests.h"
#include "core/game_controller.h"

namespace puffmere {
namespace {

// A reply's status is matched against the names of these faults, so that callers can tell, say, a
// failed condition from throttling. Other statuses, the token's aside, become `Service`.
constexpr std::array knownFaults{CloudFault::ConditionFailed, CloudFault::Validation, CloudFault::NoTable,
                                 CloudFault::Throttled};

// What a reply that is no success means to the table store's callers.
CloudError errorOf(const ServerResponce& response) {
    // Checked first, since without a readable answer there is no status to look at.
    if (!response.RequestError.empty()) return {CloudFault::Network, response.RequestError};
    if (response.ServerError == "302") return {CloudFault::Refused, "the proxy's token is not good"};
    for (const CloudFault fault : knownFaults)
        if (response.ServerError == faultName(fault)) return {fault, response.ServerError};
    if (!response.ServerError.empty()) return {CloudFault::Service, response.ServerError};
    // A write answered with a result of false ends here: its text is "False" and both error texts
    // are empty.
    return {CloudFault::Network, "a reply without a result"};
}

// Only "True" is a success; a JSON true has already been turned into that text.
void written(const ServerResponce& response, const Reply<WriteResult>& done) {
    done(response.ResultString == "True" ? WriteResult{} : WriteResult{errorOf(response)});
}

void rows(const ServerResponce& response, const Reply<PageResult>& done) {
    // An empty list of rows passes this check and gives an empty page, not an error.
    if (!response.Result) return done({errorOf(response)});
    PageResult page;
    page.items = ConvertPHPtoAWS(*response.Result);
    // Counted after the conversion, so members that were no rows are not included.
    page.scannedCount = static_cast<int>(page.items.size());
    done(std::move(page));
}

// `what` is kept as a view until the delayed answer is made, so it has to outlive this call; pass
// a string literal.
template <class Result>
void refuse(std::string_view what, Reply<Result> done) {
    controller().afterReal(0, [what, done = std::move(done)] {
        done(Result{{CloudFault::Validation, std::string(what) + " is not the proxy's to do"}});
    });
}

bool isAnd(std::string_view word) { return word == "AND" || word == "and" || word == "And"; }

// A key condition in the proxy's own terms, as its query builder writes them: each comparison's value named ":v_id"
// and the comparison's place from 0, the comparisons joined by " and ". One of another shape goes as it is.
void inProxyTerms(QueryRequest& request) {
    // Runs of spaces give empty pieces, which are dropped, so spacing does not affect the word
    // count.
    std::vector<std::string> words;
    for (const auto word : std::views::split(request.keyCondition, ' '))
        if (!std::ranges::empty(word)) words.emplace_back(word.begin(), word.end());
    // A condition of n comparisons has 3n words and n - 1 joining words, 4n - 1 in all: 3, 7, 11
    // and so on. "Id = :id AND Day > :day" has 7 and goes on; a BETWEEN alone has 5 and is left as
    // it is.
    if (words.empty() || (words.size() + 1) % 4 != 0) return;
    static constexpr std::array comparisons{"=", "<", "<=", ">", ">="};
    // The work is done on copies, so that a return at any point below leaves the request whole.
    Values values = request.values;
    std::vector<std::pair<std::string, AttributeValue>> renamed;
    std::string condition;
    for (size_t at = 0; at < words.size(); at += 4) {
        if (at > 0 && !isAnd(words[at - 1])) return;
        const std::string &name = words[at], &comparison = words[at + 1], &placeholder = words[at + 2];
        const auto value = values.find(placeholder);
        // A placeholder that the filter mentions must keep its name, or the filter would lose its
        // value. The search is for a piece of text, so ":a" is also found in ":ab"; that merely
        // leaves the request unchanged. A placeholder used by two comparisons is missing from
        // `values` the second time and ends the rewriting too.
        if (name.starts_with('#') || std::ranges::find(comparisons, comparison) == comparisons.end() ||
            value == values.end() || (request.filter && request.filter->find(placeholder) != std::string::npos))
            return;
        // Comparisons start at words 0, 4, 8, which gives 0, 1, 2. The example above becomes "Id =
        // :v_id0 and Day > :v_id1".
        const std::string own = ":v_id" + std::to_string(at / 4);
        condition += fmt::format("{}{} {} {}", at == 0 ? "" : " and ", name, comparison, own);
        renamed.emplace_back(own, value->second);
        values.erase(value);
    }
    // The new names go in only after all the old ones are out, so a condition that already uses
    // ":v_id1" before ":v_id0" can swap them. What remains may belong to the filter; if one of
    // those has a name needed here, the request stays as it was.
    for (auto& [name, value] : renamed)
        if (!values.emplace(name, std::move(value)).second) return;
    request.keyCondition = std::move(condition);
    request.values = std::move(values);
}

}  // namespace

void ProxyTableStore::createTable(TableSchema, Reply<CreateTableResult> done) {
    refuse("making a table", std::move(done));
}

void ProxyTableStore::deleteItem(DeleteItemRequest, Reply<WriteResult> done) {
    refuse("deleting a row", std::move(done));
}

void ProxyTableStore::getItem(GetItemRequest request, Reply<GetItemResult> done) {
    QueryRequest byKey{std::move(request.table)};
    for (const auto& [name, value] : request.key) {
        // The number is the count of values so far, so it must be taken before the value is added.
        // A key of two attributes gives "A = :v_id0 and B = :v_id1", which needs no rewriting.
        const std::string placeholder = ":v_id" + std::to_string(byKey.values.size());
        byKey.keyCondition += fmt::format("{}{} = {}", byKey.values.empty() ? "" : " and ", name, placeholder);
        byKey.values.emplace(placeholder, value);
    }
    AwsPhp::Instance().send(ProxyOperation::Query, proxyData(byKey), AWSOperation::Quary,
                            [done = std::move(done)](const ServerResponce& response) {
                                // A reply without rows to read is an error, while an empty list is
                                // a success whose `item` stays unset: the row does not exist.
                                if (!response.Result) return done({errorOf(response)});
                                std::vector<Item> found = ConvertPHPtoAWS(*response.Result);
                                GetItemResult result;
                                // When the reply lists several rows, the last is taken.
                                if (!found.empty()) result.item = std::move(found.back());
                                done(std::move(result));
                            });
}

void ProxyTableStore::putItem(PutItemRequest request, Reply<WriteResult> done) {
    AwsPhp::Instance().send(ProxyOperation::Insert, proxyData(request), AWSOperation::Insert,
                            [done = std::move(done)](const ServerResponce& response) { written(response, done); });
}

void ProxyTableStore::updateItem(UpdateItemRequest request, Reply<WriteResult> done) {
    AwsPhp::Instance().send(ProxyOperation::Update, proxyData(request), AWSOperation::Update,
                            [done = std::move(done)](const ServerResponce& response) { written(response, done); });
}

void ProxyTableStore::query(QueryRequest request, Reply<PageResult> done) {
    inProxyTerms(request);
    AwsPhp::Instance().send(ProxyOperation::Query, proxyData(request), AWSOperation::Quary,
                            [done = std::move(done)](const ServerResponce& response) { rows(response, done); });
}

void ProxyTableStore::scan(ScanRequest request, Reply<PageResult> done) {
    AwsPhp::Instance().send(ProxyOperation::Scan, proxyData(request), AWSOperation::Scan,
                            [done = std::move(done)](const ServerResponce& response) { rows(response, done); });
}

// The puts are independent of each other, so some can land while others fail. `sent` and
// `requests` are filled in step, because the result at a position is taken to belong to the write
// at the same position.
void ProxyTableStore::batchWrite(BatchWrites writes, Reply<BatchWriteResult> done) {
    struct Sent {
        std::string table;
        WriteRequest write;
    };
    std::vector<Sent> sent;
    std::vector<std::function<void(Reply<WriteResult>)>> requests;
    for (auto& [table, list] : writes) {
        for (WriteRequest& write : list) {
            sent.push_back({table, write});
            requests.push_back([this, table, write](Reply<WriteResult> answer) {
                if (!write.put) return refuse("deleting a row", std::move(answer));
                putItem({table, *write.put}, std::move(answer));
            });
        }
    }
    // An empty batch sends nothing and succeeds.
    if (requests.empty()) return controller().afterReal(0, [done = std::move(done)] { done({}); });
    fanOut<WriteResult>(std::move(requests),
                        [sent = std::move(sent), done = std::move(done)](const std::vector<WriteResult>& results) {
                            BatchWriteResult outcome;
                            size_t refused = 0;
                            for (size_t at = 0; at < results.size(); ++at) {
                                if (results[at].ok()) continue;
                                ++refused;
                                outcome.unprocessed[sent[at].table].push_back(sent[at].write);
                                // The first refusal's error stands for the whole batch.
                                if (!outcome.error) outcome.error = results[at].error;
                            }
                            // Some taken: what was refused is to be sent again, as a service's batch says.
                            if (refused < results.size()) outcome.error = {};
                            done(std::move(outcome));
                        });
}

ProxyTableStore& proxyTableStore() {
    static engine::PerRun<ProxyTableStore> store;
    return *store;
}

}  // namespace puffmere
