#include <gtest/gtest.h>

#include "fixture.h"
#include "ui/texts.h"

namespace kw::test {
namespace {

TEST(Texts, TheUsersLanguageChoosesTheCatalog) {
    struct Case {
        std::vector<std::string> languages;
        const char* question;
    };
    const Case cases[] = {
        {{"ja_JP.UTF-8"}, "Kettlewing を終了しますか？"},
        {{"ja"}, "Kettlewing を終了しますか？"},
        {{"en_GB.UTF-8"}, "Quit Kettlewing?"},
        {{"en-US"}, "Quit Kettlewing?"},
        {{"de_DE@euro"}, "Quit Kettlewing?"},       // no catalog: English
        {{}, "Quit Kettlewing?"},                   // nothing set
        {{"C"}, "Quit Kettlewing?"},
        {{"de", "ja_JP.UTF-8"}, "Kettlewing を終了しますか？"},  // the first one there is
        {{"fr", "en", "ja"}, "Quit Kettlewing?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languages.empty() ? "none" : c.languages.front());
        FakePlatform p;
        p.languages = c.languages;
        App app(p);
        app.start();
        app.onMenu(MenuCommand::Quit);
        ASSERT_EQ(p.questions.size(), 1u);
        EXPECT_EQ(p.questions[0], c.question);
    }
    useLanguages({"ja"});
}

TEST(Texts, EveryTextOfTheProgramHasAnEnglishTranslation) {
    useLanguages({"en"});
    std::vector<std::string_view> texts = {kSettingsForm.caption, kQuitQuestion.text,
                                           kQuitQuestion.caption, kQuitQuestion.yes,
                                           kQuitQuestion.no, "%s に書き込めません", kNoFishWindow};
    for (const ControlDesc& c : kSettingsForm.controls)
        if (!c.text.empty() && c.text != "OK") texts.push_back(c.text);
    for (const MenuItemDesc& item : kFishMenu.items) texts.push_back(item.text);
    for (std::string_view text : texts) EXPECT_NE(tr(text), text) << text;
    useLanguages({"ja"});
}

TEST(Texts, EnglishErrorBox) {
    AppFixture f;
    useLanguages({"en"});
    f.platform.refuseWrites.insert(f.platform.path);
    f.app->onSettingsButton(ControlId::Apply);
    ASSERT_EQ(f.platform.errors.size(), 1u);
    EXPECT_EQ(f.platform.errors[0], "Pompitt: Cannot write to " + f.platform.path + ".");
    useLanguages({"ja"});
}

TEST(Texts, CatalogReading) {
    const Catalog c = Catalog::parse(
        "# comment\n"
        "msgid \"\"\nmsgstr \"Language: xx\\n\"\n\n"
        "msgid \"一\"\nmsgstr \"one\"\n"
        "msgid \"\"\n\"二\"\nmsgstr \"\"\n\"t\"\r\n\"wo\"\r\n"
        "msgid \"三\"\nmsgstr \"\"\n"            // untranslated: stays
        "msgid \"q\\\"uote\"\nmsgstr \"a\\\\b\\nc\"\n"
        "msgctxt \"x\"\nmsgid \"四\"\nmsgstr \"four\"\n"
        "msgid \"broken\n");
    EXPECT_EQ(c.translate("一"), "one");
    EXPECT_EQ(c.translate("二"), "two");
    EXPECT_EQ(c.translate("三"), "三");
    EXPECT_EQ(c.translate("q\"uote"), "a\\b\nc");
    EXPECT_EQ(c.translate(""), "");
    EXPECT_EQ(c.translate("broken"), "broken");
    EXPECT_TRUE(Catalog::parse("").empty());
}

}  // namespace
}  // namespace kw::test
