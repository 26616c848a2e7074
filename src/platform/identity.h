// Who the player is to the cloud: an unauthenticated identity id, and temporary keys for it.
// Every answer comes in a later frame on the main thread; a failure is a result.
#pragma once

#include <cstdint>
#include <string>

#include "platform/cloud_answer.h"
#include "platform/cloud_error.h"
#include "platform/request_signer.h"

namespace puffmere {

struct IdentityResult {
    CloudError error;
    std::string identityId = {};
    bool ok() const { return !error; }
};

struct CredentialsResult {
    CloudError error;
    AwsCredentials credentials = {};
    // Seconds since 1970 when the keys stop working; 0 for keys that do not expire.
    std::int64_t expiration = 0;
    bool ok() const { return !error; }
};

class Identity {
public:
    virtual ~Identity() = default;

    // A new identity each time: the device keeps the one it was given.
    virtual void getId(Reply<IdentityResult> done) = 0;
    virtual void getCredentials(std::string identityId, Reply<CredentialsResult> done) = 0;

    Answer<IdentityResult> getId() { return ask<IdentityResult>(*this, &Identity::getId); }
    Answer<CredentialsResult> getCredentials(std::string identityId) {
        return ask<CredentialsResult>(*this, &Identity::getCredentials, identityId);
    }
};

// Declares, in an identity service's public part, its answer to both requests, with the awaitable forms brought back.
#define IDENTITY_OVERRIDES                           \
    using Identity::getCredentials, Identity::getId; \
    void getId(Reply<IdentityResult> done) override; \
    void getCredentials(std::string identityId, Reply<CredentialsResult> done) override

Identity& identity();

}  // namespace puffmere
