// A statistics server's client that notes the currency and ad reports the
// screens ask for and sends nothing; installed on the report component for
// one test.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "services/NetworkUtil.h"
#include "services/ReportChannel.h"

namespace screenstest {

struct ReportSpy final : PassengerOrvellan::ReportChannel {
    std::vector<std::pair<int, int>> costs;  // type, opt of each currency report
    std::vector<AdOutcome> ads;
    void sendStart(Answered) override {}
    void sendGame(bool) override {}
    void sendAd(const AdOutcome& outcome) override { ads.push_back(outcome); }
    void sendCost(int type, int opt, Answered) override { costs.emplace_back(type, opt); }
    void fetchAdConfig(Answered) override {}

    static std::shared_ptr<ReportSpy> install() {
        auto spy = std::make_shared<ReportSpy>();
        PassengerOrvellan::NetworkUtil::Instance().setChannel(spy);
        return spy;
    }
};

}  // namespace screenstest
