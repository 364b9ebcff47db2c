// LocalizationCom: the keys in a screen's text are translated on its first frame.
#include <gtest/gtest.h>

#include <string>

#include "content/ContentWidgetKinds.h"
#include "content/LocalizationCom.h"
#include "content/TextManager.h"
#include "content/TextTableTranslator.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "support/ContentFixture.h"
#include "ui/ProgressIndicator.h"
#include "ui/Text.h"
#include "ui/UiLoader.h"
#include "ui/WidgetComponents.h"

namespace {

using engine::SystemLanguage;
using PassengerOrvellan::LocalizationCom;
using PassengerOrvellan::TextManager;

// The tests build scene objects, put a LocalizationCom beside a text, run a frame and check what
// the text then shows. SetUp chooses the lookup tables first, so keys such as text_1 give known
// words. The localized helper does this whole path for the table-driven tests, while tests that
// look at the state before the frame, or at a second component, build their objects themselves.
// The last two reach a translation by other ways: a translator handed straight to the text, and an
// interface file.
class LocalizationComTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        useContent(contentData("lookup"));
    }

    // A text element with a LocalizationCom beside it, after its first frame.
    ui::Text& localized(const std::string& text, bool isFit = false, bool alreadyFits = false) {
        engine::SceneObject& o = engine().scene().create("Label");
        auto& t = o.addComponent<ui::Text>(text);
        t.setResizeTextForBestFit(alreadyFits);
        // isFit can be set after the component is added because it acts only on the frame below;
        // set after that frame, it would come too late.
        o.addComponent<LocalizationCom>().isFit = isFit;
        engine().frame(0.02f);
        return t;
    }
};

TEST_F(LocalizationComTest, ReplacesEveryKeyAndKeepsTheTextAround) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A key is text_ and as many digits as follow, so "text_10 text_1" holds the keys text_10 and
    // text_1, not text_1 with a 0 left over. A key the table lacks becomes the missing-word text,
    // and the " left" after it stays.
    const Case cases[] = {
        {"text_1", "Park"},
        {"text_1 and text_7!", "Park and Radio spot!"},  // two keys separated by other text
        {"text_1/text_1", "Park/Park"},
        {"text_10 text_1", "Reach level {0} Park"},  // text_1 does not eat the start of text_10
        {"<color=red>text_3</color>", "<color=red>Spaces</color>"},
        {"text_ and text_x", "text_ and text_x"},  // no digits: plain text
        {"Level 3", "Level 3"},
        {"", ""},
        {"text_999 left", "文字丢失 - Miss Word left"},
    };
    // Each input gets an element of its own, since a component translates once and would ignore a
    // second text.
    for (const Case& c : cases) EXPECT_EQ(localized(c.in).text(), c.out) << "input: " << c.in;
}

TEST_F(LocalizationComTest, ActsOnceOnTheFirstFrame) {
    engine::SceneObject& o = engine().scene().create("Label");
    auto& t = o.addComponent<ui::Text>("text_1");
    o.addComponent<LocalizationCom>();
    EXPECT_EQ(t.text(), "text_1") << "nothing before the first frame";
    engine().frame(0.02f);
    EXPECT_EQ(t.text(), "Park");
    // A component that ran again on the next frame would turn this into "Radio spot".
    t.setText("text_7");
    engine().frame(0.02f);
    EXPECT_EQ(t.text(), "text_7") << "a later text is the screen's own";
}

TEST_F(LocalizationComTest, ResizeToFitFollowsIsFitOutsideChineseUnlessAlreadySet) {
    struct Case {
        SystemLanguage language;
        bool isFit;
        bool alreadyFits;
        bool fits;
    };
    // The outcome is alreadyFits, or isFit with a language other than "cn": Korean with isFit
    // gives true, simplified Chinese with isFit gives false, and a flag already set survives in
    // Chinese.
    const Case cases[] = {
        {SystemLanguage::English, true, false, true},
        {SystemLanguage::English, false, false, false},
        {SystemLanguage::English, false, true, true},  // an element that already fits keeps fitting
        {SystemLanguage::Korean, true, false, true},
        {SystemLanguage::ChineseSimplified, true, false, false},
        {SystemLanguage::ChineseTraditional, true, false, false},  // its language is "cn" too
        {SystemLanguage::ChineseSimplified, false, true, true},
    };
    for (const Case& c : cases) {
        useContent(contentData("lookup"), c.language);
        EXPECT_EQ(localized("text_1", c.isFit, c.alreadyFits).resizeTextForBestFit(), c.fits)
            << "language " << TextManager::instance().resourceName() << " isFit " << c.isFit << " already "
            << c.alreadyFits;
    }
}

TEST_F(LocalizationComTest, TranslatesTheSuffixOfAProgressIndicatorBesideIt) {
    engine::SceneObject& keyed = engine().scene().create("Bar");
    keyed.addComponent<ui::Text>("text_1");
    auto& bar = keyed.addComponent<ui::ProgressIndicator>();
    bar.setSuffix("text_3");
    keyed.addComponent<LocalizationCom>();

    engine::SceneObject& plain = engine().scene().create("Bar2");
    plain.addComponent<ui::Text>("x");
    auto& bar2 = plain.addComponent<ui::ProgressIndicator>();
    // The key is not at the start, so the whole suffix stays, although in a text the same key
    // would be replaced.
    bar2.setSuffix("/min text_3");
    plain.addComponent<LocalizationCom>();

    engine().frame(0.02f);
    EXPECT_EQ(bar.suffix(), "Spaces");
    EXPECT_EQ(bar2.suffix(), "/min text_3") << "only a suffix that begins with a key is translated";
    bar.setMaxValue(10);
    bar.setValue(4);
    // The translated suffix follows the value directly: 4 and "Spaces", without the maximum of 10.
    EXPECT_EQ(bar.displayText(), "4Spaces");
}

TEST_F(LocalizationComTest, WithoutATextItLogsAndLeavesTheObjectAlone) {
    engine::SceneObject& o = engine().scene().create("Empty");
    o.addComponent<LocalizationCom>();
    // The capture has to be open before the frame, because the error is logged during it.
    engine::Log::Capture log;
    engine().frame(0.02f);
    EXPECT_TRUE(log.containsError("\"Empty\" has no text")) << "the object's name is in the line";
}

TEST_F(LocalizationComTest, TheInterfacesTextsGivenAsKeysShowTheTableAndFollowItsLanguage) {
    PassengerOrvellan::TextTableTranslator translator;
    engine::SceneObject& o = engine().scene().create("Title");
    auto& t = o.addComponent<ui::Text>();
    t.setTextKey("text_1 text_7", &translator);
    EXPECT_EQ(t.text(), "Park Radio spot");
    EXPECT_EQ(t.textKey(), "text_1 text_7") << "the key stays for another language";
    // Translation starts again from the stored key, not from the words shown; "Park Radio spot"
    // could not be turned back into keys.
    t.retranslate(nullptr);
    EXPECT_EQ(t.text(), "text_1 text_7") << "without a translator the key shows as it is";
}

TEST_F(LocalizationComTest, InterfaceFilesPlaceItBesideATextAsTheSceneDoes) {
    engine::ComponentRegistry kinds;
    ui::registerWidgetComponents(kinds);
    PassengerOrvellan::AddContentWidgetKinds(kinds);
    // Puts a component list into a file with one widget, so the two loads below differ only in
    // their components.
    auto widget = [](const char* components) {
        return std::string(R"({"canvas": {"name": "Screens"}, "widgets": [{"name": "Label",
            "rect": {"anchor": [0, 0], "size": [300, 40]}, "components": [)") +
               components + "]}]}";
    };
    const auto sound = ui::UiLoader(kinds).load(
        {{"label.json",
          widget(R"({"kind": "Text", "text": "text_1 text_7"}, {"kind": "LocalizationCom", "isFit": true})")}});
    ASSERT_TRUE(sound.ok()) << sound.errors.front();
    engine().frame(0.02f);
    auto* label = engine().scene().find("Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getComponent<ui::Text>()->text(), "Park Radio spot");
    EXPECT_TRUE(label->getComponent<ui::Text>()->resizeTextForBestFit()) << "isFit, outside Chinese";

    const auto lonely = ui::UiLoader(kinds).load({{"label.json", widget(R"({"kind": "LocalizationCom"})")}});
    // Asserted rather than expected, since front() on an empty error list is undefined.
    ASSERT_FALSE(lonely.ok());
    EXPECT_EQ(lonely.errors.front(),
              "label.json: /widgets/0/components/0: a LocalizationCom goes beside a Text, listed after it");
}

}  // namespace
