/*
 * Payments join waiting_ through the callback install() registers, and draw() asks about the front
 * one alone, taking it off the queue when a button is pressed and then calling its answer.
 */
#include "StorePrompt.h"

#include <imgui.h>

#include <string>

#include "progress/Products.h"

void StorePrompt::install() {
    // The callback holds this, so the prompt must not move while registered; the destructor takes
    // the callback back.
    platform::DesktopNative::setPaymentPrompt([this](int product, platform::DesktopNative::Answer answer) {
        waiting_.push_back({product, std::move(answer)});
    });
    installed_ = true;
}

StorePrompt::~StorePrompt() {
    if (installed_) platform::DesktopNative::setPaymentPrompt({});
}

void StorePrompt::draw(float pixelWidth, float pixelHeight, float scale) {
    if (waiting_.empty()) return;
    const Payment& payment = waiting_.front();
    const auto* product = PassengerOrvellan::Products::find(payment.product);
    // An id without a product is still asked about: 7 reads "product 7" at the price "?".
    std::string name = product ? std::string(product->name) : "product " + std::to_string(payment.product);
    for (char& c : name)
        if (c == '_') c = ' ';
    const std::string price = product ? product->priceText() : std::string("?");

    ImGui::SetNextWindowPos(ImVec2(pixelWidth * 0.5f, pixelHeight * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowBgAlpha(0.95f);
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                                        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_AlwaysAutoResize |
                                        ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin("Desktop store", nullptr, kFlags)) {
        ImGui::Text("Buy %s for %s?", name.c_str(), price.c_str());
        ImGui::TextDisabled("The desktop store takes no money.");
        const ImVec2 button(110.0f * scale, 0.0f);
        bool answered = false, paid = false;
        if (ImGui::Button("Pay", button)) answered = paid = true;
        ImGui::SameLine();
        if (ImGui::Button("Cancel", button)) answered = true;
        if (answered) {
            // Moved out first, as pop_front() destroys the entry and leaves payment dangling;
            // called last, so an answer that queues another payment finds the deque settled.
            platform::DesktopNative::Answer answer = std::move(waiting_.front().answer);
            waiting_.pop_front();
            answer(paid);
        }
    }
    // ImGui needs End() even when Begin() returned false.
    ImGui::End();
}
