// What went wrong with a request to the cloud, by the services' own names where they have one.
#pragma once

#include <string>
#include <string_view>

namespace puffmere {

enum class CloudFault {
    None,
    Network,          // no answer, or one that could not be read
    ConditionFailed,  // ConditionalCheckFailedException
    Validation,       // ValidationException: a request the service refuses as written
    NoTable,          // ResourceNotFoundException
    TableExists,      // ResourceInUseException
    Throttled,        // ProvisionedThroughputExceededException, and a store that stays busy
    Refused,          // credentials missing, wrong or expired
    NoBucket,         // NoSuchBucket
    NoObject,         // NoSuchKey
    Service,          // any other fault of the service
};

struct CloudError {
    CloudFault fault = CloudFault::None;
    std::string message = {};
    // A Network fault of a request that went out, whose answer was lost on the way back: it may have been carried out,
    // so what it did is unknown until the cloud is read again. Unset when the request never left.
    bool answerLost = false;

    explicit operator bool() const { return fault != CloudFault::None; }
};

std::string_view faultName(CloudFault fault);

// The words by which the table service's client says that an answer came but could not be read, cut short or garbled
// on the way; an operation that asks again for such an answer looks for them in the message.
inline constexpr std::string_view unreadableAnswerWords = "unmarshalling response";

}  // namespace puffmere
