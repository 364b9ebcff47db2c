// What hears the native part's purchase messages: the shop's purchase rules
// (flow/PurchaseConfig), which the advertising manager, their receiver, hands
// each message to as it came (the text unchecked: the purchase rules read it).
#pragma once

#include <string_view>

namespace PassengerOrvellan {

class PurchaseCallBack {
public:
    virtual ~PurchaseCallBack() = default;
    // "PurchaseNativeToGame": the store says the product with this index was paid.
    virtual void Success(std::string_view index) = 0;
    // "PurchaseRestore": the store's purchase history, indexes joined by ",".
    virtual void Restore(std::string_view indexes) = 0;
};

}  // namespace PassengerOrvellan
