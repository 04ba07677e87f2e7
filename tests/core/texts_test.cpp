/*
 * Checks which wording reaches the user: the quit question, single texts, form fonts, the error
 * box after a failed save, and the reading of the catalogs behind them. The program's texts are
 * written in Japanese and serve as the keys a catalog translates, so a text found in no catalog
 * comes out in Japanese. The language in force is shared by the whole process: useLanguages sets
 * it, and starting an App takes it from the platform. Tests that switch it therefore put Japanese
 * back at their end, which other tests' expected texts rely on.
 */
#include <gtest/gtest.h>

#include "tests/core/fixture.h"
#include "ui/forms.h"
#include "ui/messages.h"
#include "ui/texts.h"

namespace kw::test {
namespace {

// Goes through the whole program, not just tr(): the platform reports the languages, the App
// starts, and the question asked on Quit shows which catalog was taken. Region, encoding and
// modifier, as in "ja_JP.UTF-8" or "de_DE@euro", must not hinder the match.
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
        {{"de_DE@euro"}, "Quit Kettlewing?"},  // no catalog: English
        {{}, "Quit Kettlewing?"},              // nothing set
        {{"C"}, "Quit Kettlewing?"},
        {{"de", "ja_JP.UTF-8"}, "Kettlewing を終了しますか？"},  // the first one there is
        {{"fr", "en", "ja"}, "Quit Kettlewing?"},
    };
    for (const Case& c : cases) {
        // front() on an empty vector is undefined, so the case without languages gets a name of
        // its own.
        SCOPED_TRACE(c.languages.empty() ? "none" : c.languages.front());
        FakePlatform p;
        p.languages = c.languages;
        App app(p);
        app.start();
        app.onMenu(MenuCommand::Quit);
        ASSERT_EQ(p.questions.size(), 1u);
        EXPECT_EQ(p.questions[0], c.question);
    }
    // The last case left English in force.
    useLanguages({"ja"});
}

// A catalog that translates only some texts: the rest come from the next of
// the user's languages, then from English, then as they stand; Japanese
// among the user's languages comes before English.
TEST(Texts, AnUntranslatedTextFallsBackToEnglishThenJapanese) {
    // Static, so the catalogs live until the process ends and nothing that still refers to them
    // after this test is left dangling.
    static const Catalogs catalogs = {
        {"de", Catalog::parse("msgid \"確認\"\nmsgstr \"Bestätigen\"\n")},
        {"fr", Catalog::parse("msgid \"設定(&C)\"\nmsgstr \"Réglages\"\n")},
        {"en", Catalog::parse("msgid \"確認\"\nmsgstr \"Confirm\"\n"
                              "msgid \"設定(&C)\"\nmsgstr \"Se&ttings\"\n")},
    };
    struct Case {
        std::vector<std::string> languages;
        const char *confirm, *settings, *exit;  // 確認, 設定(&C), 終了(&X) (in no catalog)
    };
    // With {"de_AT", "fr"}, 確認 is found in de, 設定(&C) is missing there but found in fr, and 終了(&X)
    // is in no catalog and stays as it is. With {"de", "ja"} the search for 設定(&C) ends at
    // Japanese, the texts' own language, before English is tried. With {"ja", "de"} it ends there
    // at once, although de could translate 確認.
    const Case cases[] = {
        {{"de_DE.UTF-8"}, "Bestätigen", "Se&ttings", "終了(&X)"},
        {{"de_AT", "fr"}, "Bestätigen", "Réglages", "終了(&X)"},
        {{"de", "ja"}, "Bestätigen", "設定(&C)", "終了(&X)"},
        {{"it"}, "Confirm", "Se&ttings", "終了(&X)"},
        {{"ja", "de"}, "確認", "設定(&C)", "終了(&X)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languages.front());
        useLanguages(c.languages, catalogs);
        EXPECT_EQ(tr("確認"), c.confirm);
        EXPECT_EQ(tr("設定(&C)"), c.settings);
        EXPECT_EQ(tr("終了(&X)"), c.exit);
    }
    // Without a second argument the program's own catalogs are in use again, not the small ones
    // above.
    useLanguages({"ja"});
}

// The face the forms name is chosen for the Japanese texts; translated ones
// ask the platform for the system's own font.
TEST(Texts, TranslatedFormsAskForTheSystemsFont) {
    for (const char* language : {"ja_JP", "en_US"}) {
        SCOPED_TRACE(language);
        useLanguages({language});
        // This local hides the function of the same name, hence the kw:: in the calls below.
        const bool translated = std::string(language) != "ja_JP";
        EXPECT_EQ(kw::translated(kSettingsForm).font.systemFace, translated);
        EXPECT_EQ(kw::translated(kQuitQuestion).font.systemFace, translated);
    }
    useLanguages({"ja"});
}

// The controls and menu items are collected by loops, so new ones are covered by themselves. A new
// message constant or FileProblem value has to be added to the lists here by hand.
TEST(Texts, EveryTextOfTheProgramHasAnEnglishTranslation) {
    useLanguages({"en"});
    std::vector<std::string_view> texts = {
        kSettingsForm.caption, kQuitQuestion.text, kQuitQuestion.caption, kQuitQuestion.yes,
        kQuitQuestion.no,      kNoFishWindow,      kNoAutostart,          kFullStop,
        kProgramUnknown,       kPathNotUtf8,       kPathNotStartable};
    // An empty text has nothing to translate, and "OK" reads the same in both languages, so either
    // would fail the comparison below.
    for (const ControlDesc& c : kSettingsForm.controls)
        if (!c.text.empty() && c.text != "OK") texts.push_back(c.text);
    for (const MenuItemDesc& item : kFishMenu.items) texts.push_back(item.text);
    // tr() returns its argument when it finds no translation, so an equal result means the English
    // catalog lacks the text.
    for (std::string_view text : texts) EXPECT_NE(tr(text), text) << text;
    for (FileProblem why : {FileProblem::Other, FileProblem::NoPermission, FileProblem::NotAFile,
                            FileProblem::TooLarge, FileProblem::DiskFull, FileProblem::ReadOnly,
                            FileProblem::NoFolder, FileProblem::Busy}) {
        // The sentence is built in the language in force at the call, so the language is switched
        // before each one; the Japanese result is kept as a string for comparison.
        useLanguages({"ja"});
        const std::string ja = cannotWriteText("/x", why);
        useLanguages({"en"});
        EXPECT_NE(cannotWriteText("/x", why), ja) << ja;
    }
    // With the system's own words for the reason (the Run key on Windows).
    EXPECT_EQ(cannotWriteText("HKCU\\Run", "Access is denied"),
              "Cannot write to HKCU\\Run: Access is denied");
    useLanguages({"ja"});
}

// The error box after a refused save says why, in the user's language, with
// the language's own full stop.
TEST(Texts, TheErrorBoxSaysWhy) {
    struct Case {
        FileProblem why;
        // Japanese puts the path first, so this holds only what follows it; the English sentence
        // has @ where the path belongs.
        const char* ja;
        const char* en;
    };
    const Case cases[] = {
        {FileProblem::Other, " に書き込めません。", "Cannot write to @."},
        {FileProblem::NoPermission, " に書き込めません（書き込む権限がありません）。",
         "Cannot write to @: no permission to write it."},
        {FileProblem::NotAFile, " に書き込めません（通常のファイルではありません）。",
         "Cannot write to @: it is not a regular file."},
        {FileProblem::TooLarge,
         " に書き込めません（1 MB を超えるファイルは設定ファイルとして扱いません）。",
         "Cannot write to @: it is larger than 1 MB, too large for a settings file."},
        {FileProblem::DiskFull, " に書き込めません（ディスクに空きがありません）。",
         "Cannot write to @: the disk is full."},
        {FileProblem::ReadOnly, " に書き込めません（読み取り専用です）。",
         "Cannot write to @: it is read-only."},
        {FileProblem::NoFolder,
         " に書き込めません（フォルダーがあるべき場所にファイルがあります）。",
         "Cannot write to @: a file stands where its folder should be."},
        {FileProblem::Busy, " に書き込めません（ほかのプログラムが使っています）。",
         "Cannot write to @: another program is using it."},
    };
    for (const Case& c : cases) {
        for (const bool english : {false, true}) {
            SCOPED_TRACE(std::string(c.ja) + (english ? " in English" : ""));
            // A new fixture for each language keeps the error list to this one save. The language
            // is set after it, since a starting App chooses one itself.
            AppFixture f;
            useLanguages({english ? "en" : "ja"});
            const std::string& path = f.platform.path;
            f.platform.refuseWrites.insert(path);
            f.platform.why[path] = c.why;
            f.app->onSettingsButton(ControlId::Apply);
            std::string expected = english ? c.en : path + c.ja;
            if (english) expected.replace(expected.find('@'), 1, path);
            // Comparing the whole list also proves that only one box was shown.
            EXPECT_EQ(f.platform.errors, std::vector<std::string>{"Pompitt: " + expected});
            useLanguages({"ja"});
        }
    }
}

// Here reading the file fails, not writing it, yet the user gets the same sentence with the reason
// the platform gave for the read.
TEST(Texts, AnUnreadableFileIsRefusedForItsReason) {
    AppFixture f;
    f.platform.unreadable.insert(f.platform.path);
    f.platform.why[f.platform.path] = FileProblem::NotAFile;
    f.app->onSettingsButton(ControlId::Ok);
    EXPECT_EQ(f.platform.errors,
              std::vector<std::string>{"Pompitt: " + f.platform.path +
                                       " に書き込めません（通常のファイルではありません）。"});
}

TEST(Texts, CatalogReading) {
    // The strings are escaped twice, for C++ and for the catalog: the msgstr of q"uote stands in
    // the catalog as a\\b\nc and is read as a, backslash, b, line break, c. The entry for 二 starts
    // with an empty msgid and continues on the next line; its msgstr pieces "t" and "wo" join to
    // "two" despite the CRLF line ends.
    const Catalog c = Catalog::parse(
        "# comment\n"
        "msgid \"\"\nmsgstr \"Language: xx\\n\"\n\n"
        "msgid \"一\"\nmsgstr \"one\"\n"
        "msgid \"\"\n\"二\"\nmsgstr \"\"\n\"t\"\r\n\"wo\"\r\n"
        "msgid \"三\"\nmsgstr \"\"\n"  // untranslated: stays
        "msgid \"q\\\"uote\"\nmsgstr \"a\\\\b\\nc\"\n"
        "msgctxt \"x\"\nmsgid \"四\"\nmsgstr \"four\"\n"
        "msgid \"broken\n");
    EXPECT_EQ(c.translate("一"), "one");
    EXPECT_EQ(c.translate("二"), "two");
    EXPECT_EQ(c.translate("三"), "三");
    EXPECT_EQ(c.translate("q\"uote"), "a\\b\nc");
    // The header entry has an empty msgid; its text must not come out as the translation of an
    // empty text.
    EXPECT_EQ(c.translate(""), "");
    // An entry with an unclosed quote yields no translation, so the text comes back unchanged.
    EXPECT_EQ(c.translate("broken"), "broken");
    EXPECT_TRUE(Catalog::parse("").empty());
}

}  // namespace
}  // namespace kw::test
