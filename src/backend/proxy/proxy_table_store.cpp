#include "backend/proxy/proxy_table_store.h"

#include "app/core/game_controller.h"
#include "backend/proxy/aws_php.h"
#include "backend/table_requests.h"

namespace puffmere {
namespace {

constexpr std::array knownFaults{CloudFault::ConditionFailed, CloudFault::Validation, CloudFault::NoTable,
                                 CloudFault::Throttled};

// What a reply that is no success means to the table store's callers.
CloudError errorOf(const ServerResponce& response) {
    if (!response.RequestError.empty()) return {CloudFault::Network, response.RequestError};
    if (response.ServerError == "302") return {CloudFault::Refused, "the proxy's token is not good"};
    for (const CloudFault fault : knownFaults)
        if (response.ServerError == faultName(fault)) return {fault, response.ServerError};
    if (!response.ServerError.empty()) return {CloudFault::Service, response.ServerError};
    return {CloudFault::Network, "a reply without a result"};
}

void written(const ServerResponce& response, const Reply<WriteResult>& done) {
    done(response.ResultString == "True" ? WriteResult{} : WriteResult{errorOf(response)});
}

void rows(const ServerResponce& response, const Reply<PageResult>& done) {
    if (!response.Result) return done({errorOf(response)});
    PageResult page;
    page.items = ConvertPHPtoAWS(*response.Result);
    page.scannedCount = static_cast<int>(page.items.size());
    done(std::move(page));
}

template <class Result>
void refuse(std::string_view what, Reply<Result> done) {
    controller().afterReal(0, [what, done = std::move(done)] {
        done(Result{{CloudFault::Validation, std::string(what) + " is not the proxy's to do"}});
    });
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
        const std::string placeholder = ":v_id" + std::to_string(byKey.values.size());
        byKey.keyCondition += fmt::format("{}{} = {}", byKey.values.empty() ? "" : " and ", name, placeholder);
        byKey.values.emplace(placeholder, value);
    }
    AwsPhp::Instance().send(ProxyOperation::Query, proxyData(byKey), AWSOperation::Quary,
                            [done = std::move(done)](const ServerResponce& response) {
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
    AwsPhp::Instance().send(ProxyOperation::Query, proxyData(request), AWSOperation::Quary,
                            [done = std::move(done)](const ServerResponce& response) { rows(response, done); });
}

void ProxyTableStore::scan(ScanRequest request, Reply<PageResult> done) {
    AwsPhp::Instance().send(ProxyOperation::Scan, proxyData(request), AWSOperation::Scan,
                            [done = std::move(done)](const ServerResponce& response) { rows(response, done); });
}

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
    if (requests.empty()) return controller().afterReal(0, [done = std::move(done)] { done({}); });
    fanOut<WriteResult>(std::move(requests),
                        [sent = std::move(sent), done = std::move(done)](const std::vector<WriteResult>& results) {
                            BatchWriteResult outcome;
                            size_t refused = 0;
                            for (size_t at = 0; at < results.size(); ++at) {
                                if (results[at].ok()) continue;
                                ++refused;
                                outcome.unprocessed[sent[at].table].push_back(sent[at].write);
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
