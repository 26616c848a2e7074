#include <nlohmann/json.hpp>

#include "engine/core/text.h"
#include "engine/engine.h"
#include "platform/cloud_heard.h"
#include "platform/remote_cloud.h"

namespace puffmere {
namespace {

using nlohmann::json;

constexpr float webTimeoutSeconds = 60;
const CloudError unreadableAnswer{CloudFault::Network, "an answer that could not be read"};

// The legacy friend-data scripts that there are; no other name becomes part of an address.
constexpr std::array<std::string_view, 8> friendDataScripts{
    "level-data-save.php",        "gold-save.php",          "level-data-save-multi.php", "level-store-time.php",
    "level-start-store-time.php", "level-data-friends.php", "level-data-friends3.php",   "level-data.php"};

std::string withSlash(std::string base) {
    if (!base.empty() && !base.ends_with('/')) base += '/';
    return base;
}

// The proxy wraps a result as "response", or in the spelling of its older scripts, "resonse".
const json* resultOf(const json& answer) {
    for (const char* wrapper : {"resonse", "response"}) {
        const auto found = answer.find(wrapper);
        if (found != answer.end() && found->is_object() && found->contains("result")) return &(*found)["result"];
    }
    return nullptr;
}

std::string text(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    return value.dump();
}

}  // namespace

RemoteWebEndpoints::RemoteWebEndpoints(Http& http, WebSettings settings) : http_(http), settings_(std::move(settings)) {
    for (std::string* base : {&settings_.api, &settings_.address, &settings_.support, &settings_.friendData})
        *base = withSlash(base->empty() ? settings_.api : *base);
}

void RemoteWebEndpoints::get(std::string url, Reply<WebResult> done) {
    http_.send({std::move(url), std::nullopt, {}, webTimeoutSeconds},
               [done = std::move(done)](const HttpResponse& response) {
                   done(response.ok() ? WebResult{{}, response.body} : WebResult{errorOf(response)});
                   if (response.ok()) cloudRequestSucceeded.raise();
               });
}

void RemoteWebEndpoints::post(std::string url, std::string body, HttpHeaders headers, Reply<WebResult> done) {
    http_.send({std::move(url), std::move(body), std::move(headers), webTimeoutSeconds},
               [done = std::move(done)](const HttpResponse& response) {
                   done(response.ok() ? WebResult{{}, response.body} : WebResult{errorOf(response)});
                   if (response.ok()) cloudRequestSucceeded.raise();
               });
}

void RemoteWebEndpoints::serverTime(Reply<WebResult> done) {
    get(settings_.api + std::string(web::serverTimePath), std::move(done));
}

void RemoteWebEndpoints::offerTime(bool live, Reply<WebResult> done) {
    get(settings_.api + std::string(live ? web::liveOfferTimePath : web::testOfferTimePath), std::move(done));
}

void RemoteWebEndpoints::publicAddress(Reply<WebResult> done) {
    get(settings_.address + std::string(web::addressPath), [done = std::move(done)](WebResult result) {
        result.body = std::string(engine::trim(result.body));
        done(std::move(result));
    });
}

void RemoteWebEndpoints::newPlayer(std::string serverTime, std::string proof, Reply<PlayerTokenResult> done) {
    // In this order, written without spaces.
    const nlohmann::ordered_json body{{"key2", proof}, {"key1", serverTime}, {"game", "PF"}};
    post(settings_.api + std::string(web::newPlayerPath), body.dump(), {{"Content-Type", "application/json"}},
         [done = std::move(done)](const WebResult& result) {
             if (!result.ok()) return done({result.error});
             const json answer = json::parse(result.body, nullptr, false);
             const json* inner = answer.is_object() ? resultOf(answer) : nullptr;
             if (!inner || !inner->is_object()) return done({unreadableAnswer});
             PlayerTokenResult player{
                 {}, text(inner->value("token", json(""))), text(inner->value("identity", json("")))};
             done(player.token.empty() ? PlayerTokenResult{unreadableAnswer} : std::move(player));
         });
}

void RemoteWebEndpoints::playerToken(std::string playerId, Reply<PlayerTokenResult> done) {
    post(settings_.api + std::string(web::playerTokenPath), json{{"uid", playerId}}.dump(),
         {{"Content-Type", "application/json"}}, [done = std::move(done)](const WebResult& result) {
             if (!result.ok()) return done({result.error});
             const json answer = json::parse(result.body, nullptr, false);
             const json* inner = answer.is_object() ? resultOf(answer) : nullptr;
             const std::string token = inner && inner->is_object() ? text(inner->value("token", json(""))) : "";
             done(token.empty() ? PlayerTokenResult{unreadableAnswer} : PlayerTokenResult{{}, token});
         });
}

void RemoteWebEndpoints::credentials(std::string serverTime, std::string proof, Reply<CredentialsResult> done) {
    // In this order, written without spaces.
    const nlohmann::ordered_json body{{"key2", proof}, {"key1", serverTime}, {"game", "PF"}};
    post(settings_.api + std::string(web::credentialsPath), body.dump(), {{"Content-Type", "application/json"}},
         [done = std::move(done)](const WebResult& result) {
             if (!result.ok()) return done({result.error});
             const json answer = json::parse(result.body, nullptr, false);
             if (!answer.is_object() || !answer.contains("AccessKeyId")) return done({unreadableAnswer});
             CredentialsResult keys{{},
                                    {text(answer["AccessKeyId"]), text(answer.value("SecretKey", json(""))),
                                     text(answer.value("SessionToken", json("")))}};
             done(keys.credentials.empty() ? CredentialsResult{unreadableAnswer} : std::move(keys));
         });
}

void RemoteWebEndpoints::proxy(ProxyOperation operation, std::string token, std::string request,
                               Reply<WebResult> done) {
    post(settings_.api + std::string(web::proxyPath(operation)), std::move(request),
         {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}}, std::move(done));
}

void RemoteWebEndpoints::friendData(std::string script, FormFields fields, Reply<WebResult> done) {
    if (std::ranges::find(friendDataScripts, script) == friendDataScripts.end()) {
        // Sent to no host, so that the refusal too comes in a later frame.
        return http_.send({"about:none"}, [done = std::move(done)](const HttpResponse&) {
            done({{CloudFault::Validation, "no such friend-data script"}});
        });
    }
    post(settings_.friendData + std::string(web::friendDataPath) + script, formBody(fields),
         {{"Content-Type", "application/x-www-form-urlencoded"}}, std::move(done));
}

void RemoteWebEndpoints::feedback(FormFields fields, Reply<WebResult> done) {
    post(settings_.support + std::string(web::feedbackPath), formBody(fields),
         {{"Content-Type", "application/x-www-form-urlencoded"}}, std::move(done));
}

void RemoteWebEndpoints::starClaim(bool live, FormFields fields, Reply<WebResult> done) {
    post(settings_.api + std::string(live ? web::liveStarClaimPath : web::testStarClaimPath), formBody(fields),
         {{"Content-Type", "application/x-www-form-urlencoded"}}, std::move(done));
}

}  // namespace puffmere
