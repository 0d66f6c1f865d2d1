/*
 * Checks how a model string from the controller turns into what the pendant shows. The first test
 * takes a model through identifyModel, hands the resulting code to versionOutcome and
 * environmentChanges, and then looks at the order in which identityChanges lists the widget
 * changes. The later tests go deeper into single steps: the failure texts, the greying by axis
 * count, and the widget states of an environment. Widget changes are plain lists of name, kind and
 * value, so nothing here needs a window; where one name and kind can occur more than once,
 * lastChange picks the entry that counts.
 */
#include <gtest/gtest.h>

#include <map>

#include "controller/ModelTable.h"
#include "ui/home/ModelEnv.h"
#include "ui/home/ModelIdent.h"

namespace pendant {
namespace {

using V = VersionResult;
using Position = std::optional<std::vector<double>>;

// Every model code of the capability table and an unknown one, through identification and
// the version check at the numbers where the accepted lists change.
TEST(ModelIdent, EveryModelCodeThroughIdentification) {
    // An empty optional, which compares equal only to another empty one. A model without encoder
    // reset positions is therefore told apart from one whose positions are all zero, such as
    // KTH0400.
    const Position none;
    const std::vector<double> zeros6(6, 0.0), zeros8(8, 0.0);
    struct Case {
        // In the row with the two-byte letter the literal is split after \x9c, because a hex
        // escape takes in as many hex digits as follow and would swallow the E.
        const char* model;
        // The longer code must win over its own prefix: KTEW0700P gives KTEW and not KTE, and
        // RQMYU-04 gives RQMYU and not RQMY. For unknown models the rows expect the first three
        // bytes, or fewer if the string is shorter: XYZ-1 gives XYZ, KT stays KT, and K followed
        // by the two-byte letter stops before the E.
        const char* code;
        const char* page;
        const char* label;
        const char* name;  // null: the whole model string
        // The text depends on the model and not on the axis count passed in: the loop passes 6 for
        // each row, yet KTG0400 expects 4 and KTJ0100 expects 1.
        const char* axes;
        // The length of the vector does not follow the axes text: KTH shows 4 axes but resets six
        // values, and RQMY shows 5 but resets eight.
        Position encoder;
        // The three flags are independent of each other. RQMYU is a press model without auxiliary
        // display, RQMY has the display without press mode, and RQMNU has both.
        bool environment, aux, press;
        // Expected results for the same code at rising version numbers. Acceptance is not
        // monotonic: KTL passes from 131 to 149 and fails at 150, while KTJ fails up to 149 and
        // passes at 150. At 123 the kind of failure differs too, VersionFailure for KTE but
        // ModelFailure for KTG.
        V at123, at131, at140, at149, at150;
    } cases[] = {
        {"KTE0650P01", "KTE", "KoruPage", "koruModelName", nullptr, "6",
         std::vector<double>{0, 0, 180, 0, 0, 0}, true, false, false, V::VersionFailure, V::Pass,
         V::Pass, V::Pass, V::Pass},
        {"KTE0650N01", "KTE", "KoruPage", "koruModelName", nullptr, "6",
         std::vector<double>{0, 0, 145, 0, 0, 0}, true, false, false, V::VersionFailure, V::Pass,
         V::Pass, V::Pass, V::Pass},
        {"KTE0650X01", "KTE", "KoruPage", "koruModelName", nullptr, "6", none, true, false, false,
         V::VersionFailure, V::Pass, V::Pass, V::Pass, V::Pass},
        {"KTE065", "KTE", "KoruPage", "koruModelName", nullptr, "6", none, true, false, false,
         V::VersionFailure, V::Pass, V::Pass, V::Pass, V::Pass},
        {"KTG0400", "KTG", "ScaraPage", "scaraModelName", nullptr, "4", none, true, false, false,
         V::ModelFailure, V::Pass, V::Pass, V::Pass, V::Pass},
        {"KTH0400", "KTH", "DeltaPage", "deltaModelName", nullptr, "4", zeros6, true, false, false,
         V::ModelFailure, V::Pass, V::Pass, V::Pass, V::Pass},
        {"KTJ0100", "KTJ", "LinearPage", "linearModelName_2", nullptr, "1", none, false, false,
         false, V::ModelFailure, V::ModelFailure, V::ModelFailure, V::ModelFailure, V::Pass},
        {"KTL0400", "KTL", "PellinPage", "PellinName", nullptr, "4", none, true, false, false,
         V::ModelFailure, V::Pass, V::Pass, V::Pass, V::ModelFailure},
        {"KTEW0700P", "KTEW", "KTEWPage", "KTEWName", "KTEW", "8 (2 + 6axis KORU)",
         std::vector<double>{0, 0, 180, 0, 0, 0, 0, 0}, true, true, false, V::ModelFailure,
         V::ModelFailure, V::ModelFailure, V::ModelFailure, V::Pass},
        {"HUV0200", "HUV", "HUVPage", "HUVModelName", nullptr, "2", none, true, false, false,
         V::VersionFailure, V::Pass, V::Pass, V::Pass, V::Pass},
        {"PNB0600", "PNB", "PNBPage", "PNBName", "PNB", "6 (1 + 5axis SCARA)", none, true, false,
         false, V::ModelFailure, V::ModelFailure, V::ModelFailure, V::ModelFailure, V::Pass},
        {"PWB0400", "PWB", "PWBPage", "PWBName", "PWB", "4 (1 + 3axis SCARA)", none, true, false,
         false, V::ModelFailure, V::ModelFailure, V::ModelFailure, V::ModelFailure, V::Pass},
        {"RQMY-05", "RQMY", "RQMYPage", "RQMYName", "RQMY", "5 (Y+Z+3axis SCARA)", zeros8, true,
         true, false, V::ModelFailure, V::ModelFailure, V::ModelFailure, V::ModelFailure, V::Pass},
        {"RQMN-05", "RQMN", "RQMNPage", "RQMNName", "RQMN", "5 (Z+X+3axis SCARA)", zeros8, true,
         true, false, V::ModelFailure, V::ModelFailure, V::ModelFailure, V::ModelFailure, V::Pass},
        {"RQMYU-04", "RQMYU", "RQMYPage", "RQMYName", "RQMYU", "4 (Z+3axis SCARA)", zeros8, true,
         false, true, V::ModelFailure, V::ModelFailure, V::ModelFailure, V::ModelFailure, V::Pass},
        {"RQMNU-01", "RQMNU", "RQMNUPage", "RQMNName", "RQMNU", "6 (Z+X+4axis SCARA)", zeros8, true,
         true, true, V::ModelFailure, V::ModelFailure, V::ModelFailure, V::ModelFailure, V::Pass},
        // Bad model strings: the "any other" row, never a crash.
        {"XYZ-1", "XYZ", "NonePage", "linearModelName_4", "None", "0", none, false, false, false,
         V::ModelFailure, V::ModelFailure, V::ModelFailure, V::ModelFailure, V::ModelFailure},
        {"", "", "NonePage", "linearModelName_4", "None", "0", none, false, false, false,
         V::ModelFailure, V::ModelFailure, V::ModelFailure, V::ModelFailure, V::ModelFailure},
        {"KT", "KT", "NonePage", "linearModelName_4", "None", "0", none, false, false, false,
         V::ModelFailure, V::ModelFailure, V::ModelFailure, V::ModelFailure, V::ModelFailure},
        {"kte0650P01", "kte", "NonePage", "linearModelName_4", "None", "0", none, false, false,
         false, V::ModelFailure, V::ModelFailure, V::ModelFailure, V::ModelFailure,
         V::ModelFailure},
        {"K\xc3\x9c"
         "E0650P01",
         "K\xc3\x9c", "NonePage", "linearModelName_4", "None", "0", none, false, false, false,
         V::ModelFailure, V::ModelFailure, V::ModelFailure, V::ModelFailure, V::ModelFailure},
    };
    for (const Case& c : cases) {
        // Adds the model string to a failure message, since the rows share the same expectations.
        SCOPED_TRACE(c.model);
        const ModelIdentity id = identifyModel(c.model, 6);
        EXPECT_EQ(id.code, c.code);
        EXPECT_EQ(id.page, c.page);
        EXPECT_EQ(id.nameLabel, c.label);
        // The model is decoded as UTF-8 so that the row with the non-ASCII letter compares as text
        // and not byte by byte.
        EXPECT_EQ(id.nameText, c.name ? QString(c.name) : QString::fromUtf8(c.model));
        EXPECT_EQ(id.axesText, c.axes);
        EXPECT_EQ(id.encoderReset, c.encoder);
        // Both sides are negated: a model with an environment must give a non-empty list, and one
        // without, such as KTJ, must give an empty one.
        EXPECT_EQ(environmentChanges(id.code).empty(), !c.environment);
        EXPECT_EQ(id.auxDisplay, c.aux);
        // The flag in the identity and the separate lookup by code must agree, because both answer
        // the same question for different callers.
        EXPECT_EQ(usesAuxAxes(id.code), c.aux);
        EXPECT_EQ(id.pressMode, c.press);
        // Pairs each version text with its column, so the loop below can name the failing version.
        const std::pair<const char*, V> versions[] = {{"v123", c.at123},
                                                      {"v131", c.at131},
                                                      {"v140", c.at140},
                                                      {"v149", c.at149},
                                                      {"v150", c.at150}};
        for (const auto& [text, expected] : versions)
            EXPECT_EQ(versionOutcome(id.code, text, "2.0.0").result, expected) << text;

        // Aux models: environment, then the auxiliary display; all others the display
        // without auxiliary axes first.
        const WidgetChanges changes = identityChanges(id, environmentChanges(id.code));
        // Stops the test here if the list is empty, since the lines below index into it.
        ASSERT_FALSE(changes.empty());
        // Gives the position of the first change with this name and kind, or -1 if there is none.
        // Positions are compared because changes apply in list order, and a later one overrides an
        // earlier one to the same widget property.
        auto index = [&changes](const QString& name, WidgetChange::Kind kind) {
            for (std::size_t i = 0; i < changes.size(); ++i)
                if (changes[i].name == name && changes[i].kind == kind)
                    return static_cast<int>(i);
            return -1;
        };
        // The page switch and the visibility of the auxiliary button serve as markers for the two
        // blocks of changes whose order is checked.
        const int page = index("modelWidget", WidgetChange::Kind::Current);
        const int auxButton = index("tchChangePosToAuxBtn", WidgetChange::Kind::Visible);
        EXPECT_EQ(changes[page].text, c.page);
        EXPECT_EQ(changes[auxButton].on, c.aux);
        // For KTE, without auxiliary axes, the button change comes before the page change; for
        // KTEW it comes after.
        EXPECT_EQ(auxButton < page, !c.aux);
        // The joint picture marks the environment block. For KTEW it comes before the auxiliary
        // button, for KTE after it, and for KTJ, which has no environment, the lookup gives -1.
        const int environment = index("tchJntPicture", WidgetChange::Kind::Image);
        if (c.environment)
            EXPECT_EQ(environment < auxButton, c.aux);
        else
            EXPECT_EQ(environment, -1);
    }
}

TEST(ModelIdent, VersionFailureTexts) {
    // The history line names the number without its letter, so v123 appears as 123.
    const VersionOutcome v = versionOutcome("KTE", "v123", "2.0.0");
    EXPECT_EQ(v.title, "Version Error!");
    EXPECT_EQ(v.text, "Doesn't support this MCS Version");
    EXPECT_EQ(v.history, "version check Fail, TP version 2.0.0 doesn't support 123 MCS version");
    // Same version as above, but KTG fails by model here, so the history names the code instead of
    // the number.
    const VersionOutcome m = versionOutcome("KTG", "v123", "2.0.0");
    EXPECT_EQ(m.text, "Doesn't support this Robot type");
    EXPECT_EQ(m.history, "version check Fail, TP version 2.0.0 doesn't support KTG model");
    // A text that is not a letter followed by digits is a version failure, named as sent.
    for (const char* bad : {"", "v", "150", "vx50", "v1.5", "v12345678901"}) {
        // The inputs cover no text at all, a letter without digits, digits without a letter, a
        // second letter, a decimal point, and eleven digits, which is more than a 32-bit int can
        // hold. The history repeats the raw text with its letter, and the empty text leaves two
        // spaces in a row.
        const VersionOutcome b = versionOutcome("KTE", bad, "2.0.0");
        EXPECT_EQ(b.result, VersionResult::VersionFailure) << bad;
        EXPECT_EQ(b.history, "version check Fail, TP version 2.0.0 doesn't support " +
                                 QString(bad) + " MCS version");
    }
    // A fourth digit counts as well: the number is 1500 and not 150.
    EXPECT_EQ(versionNumber("v1500"), 1500);
    // Four binary digits with leading zeros kept, so 5 reads 0101 and not 101.
    EXPECT_EQ(hardwareVersionText(0b0101), "0101");
    EXPECT_EQ(hardwareVersionText(15), "1111");
}

TEST(ModelIdent, AuxiliaryDisplayGreysWhatTheAxisCountLacks) {
    struct Case {
        const char* code;
        // With KTEW and 7 axes only J8 is greyed, and Aux 2 to 4. The joint is often the axis
        // count plus one, but KTEW and RQMN with 6 axes grey no joint and no auxiliary button at
        // all.
        int axes;
        int firstGreyJoint;  // 9: none
        int firstGreyAux;    // 5: none
    } cases[] = {{"KTEW", 7, 8, 2}, {"KTEW", 8, 9, 3}, {"KTEW", 6, 9, 5},  {"RQMY", 5, 6, 2},
                 {"RQMN", 5, 6, 2}, {"RQMN", 6, 9, 5}, {"RQMNU", 6, 7, 3}, {"RQMNU", 8, 9, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.axes));
        const WidgetChanges w = withAuxChanges(c.code, c.axes);
        // The sentinels 9 and 5 lie one past the last joint and the last auxiliary button, so the
        // comparisons below need no special case for a row that greys nothing.
        for (int j = 1; j <= 8; ++j) {
            // Presence is what counts here: a button that stays usable must have no Enabled entry
            // at all, so that the state set by the environment is kept.
            const auto e =
                lastChange(w, QString("tchJ%1HighBtn").arg(j), WidgetChange::Kind::Enabled);
            EXPECT_EQ(e.has_value(), j >= c.firstGreyJoint) << "J" << j;
        }
        for (int a = 1; a <= 4; ++a) {
            const auto e =
                lastChange(w, QString("tchAuxLowBtn_%1").arg(a), WidgetChange::Kind::Enabled);
            EXPECT_EQ(e.has_value(), a >= c.firstGreyAux) << "Aux" << a;
        }
        for (int i = 1; i <= 4; ++i) {
            // The coordinate choices do not depend on the axis count: the first stays untouched
            // and the other three get an entry in each row.
            const auto e =
                lastChange(w, QString("Sel_Rbcoord_%1").arg(i), WidgetChange::Kind::Enabled);
            EXPECT_EQ(e.has_value(), i > 1);
        }
    }
}

// The environment matrix where models differ most.
TEST(ModelEnv, EnvironmentMatrix) {
    using K = WidgetChange::Kind;
    // Folds a lookup into three outcomes: switched on, switched off, or not mentioned. The last
    // differs from off, because an unmentioned widget keeps whatever state it had.
    auto enabled = [](const WidgetChanges& w, const char* name) -> std::optional<bool> {
        if (auto c = lastChange(w, name, K::Enabled))
            return c->on;
        return std::nullopt;
    };
    const std::optional<bool> untouched;
    struct Case {
        const char* code;
        const char* picture;
        // Lists only the widgets worth telling apart for a model. The move to home, for example,
        // is left untouched by KTG but switched off by HUV and KTL.
        std::map<std::string, std::optional<bool>> states;
    } cases[] = {
        {"KTE",
         "Joint/Joint_6AXIS.png",
         {{"tchRxHighBtn", true},
          {"tchJ6LowBtn", true},
          {"tchJ7HighBtn", untouched},
          {"tchMoveToEncReset", untouched},
          {"tchRzPicture", true}}},
        {"KTG",
         "Joint/Joint_SCARA.png",
         {{"tchRyHighBtn", false},
          {"tchRxLowBtn", false},
          {"tchJ5HighBtn", false},
          {"tchJ4HighBtn", true},
          {"tchRzPicture", untouched},
          {"tchRyPicture", false},
          {"tchMoveToHome", untouched},
          {"tchMoveToHandAlign", false},
          {"tchMoveToEncReset", false}}},
        {"HUV",
         "Joint/Joint_HUV.png",
         {{"tchXHighBtn", false},
          {"tchRzLowBtn", false},
          {"tchJ2HighBtn", true},
          {"tchJ3HighBtn", false},
          {"tchMoveToHome", false},
          {"DOExtendOutputPushBtn", true}}},
        {"KTEW", "Joint/Joint_6AXIS.png", {{"tchJ8HighBtn", true}, {"tchAuxHighBtn_1", untouched}}},
        {"RQMY",
         "Joint/Joint_RQMY.png",
         {{"tchRyHighBtn", false},
          {"tchJ5HighBtn", true},
          {"tchJ6HighBtn", false},
          {"tchJ8LowBtn", false}}},
        {"RQMYU",
         "Joint/Joint_RQMY.png",
         {{"tchJ4HighBtn", true}, {"tchJ5HighBtn", false}, {"tchJ7HighBtn", false}}},
        {"RQMNU",
         "Joint/Joint_RQMNU.png",
         {{"tchJ6HighBtn", true}, {"tchJ7HighBtn", false}, {"tchRxHighBtn", false}}},
        {"PNB", "Joint/Joint_PNB.png", {{"tchRxHighBtn", true}, {"tchJ6HighBtn", true}}},
        {"KTL",
         "Joint/Joint_BXLM.png",
         {{"tchXHighBtn", true}, {"tchJ5LowBtn", false}, {"tchMoveToHome", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const WidgetChanges w = environmentChanges(c.code);
        // The picture is read without a check, so a code in this table must have an environment.
        // KTJ has none and is covered by the last line of the test instead.
        EXPECT_EQ(lastChange(w, "tchJntPicture", K::Image)->text, c.picture);
        for (const auto& [name, state] : c.states)
            EXPECT_EQ(enabled(w, name.c_str()), state) << name;
    }
    // Grey looks where the matrix greys.
    const WidgetChanges ktg = environmentChanges("KTG");
    // Plus and minus buttons get their grey look through a style sheet with different images,
    // while the axis picture is exchanged as an image.
    EXPECT_TRUE(lastChange(ktg, "tchRyHighBtn", K::Style)->text.contains("GrayPlusBtn.png"));
    EXPECT_TRUE(lastChange(ktg, "tchRyLowBtn", K::Style)->text.contains("GrayMinusBtn.png"));
    EXPECT_EQ(lastChange(ktg, "tchRyPicture", K::Image)->text, "XYZ/GrayRyBG.png");
    EXPECT_TRUE(lastChange(ktg, "tchMoveToEncReset", K::Style)->text.contains("#6E6E6E"));
    const WidgetChanges huv = environmentChanges("HUV");
    // HUV also relabels output buttons, which shows up as Text changes.
    EXPECT_EQ(lastChange(huv, "tchOutBtn_1", K::Text)->text, "GripON");
    EXPECT_EQ(lastChange(huv, "tchOutBtn_6", K::Text)->text, "D2OFF");
    EXPECT_TRUE(lastChange(huv, "tchXHighBtn", K::Style)->text.contains("XpDisable.png"));
    // RQMY's J6 is blue in its environment; with 5 axes the auxiliary display greys it after.
    const ModelIdentity rqmy = identifyModel("RQMY-05", 5);
    // Five axes match the RQMY row of the auxiliary test above, where J6 is the first grey joint.
    // The order within the combined list decides which look J6 ends up with.
    const WidgetChanges all = identityChanges(rqmy, environmentChanges("RQMY"));
    EXPECT_TRUE(lastChange(all, "tchJ6HighBtn", K::Style)->text.contains(":disabled"));
    EXPECT_FALSE(lastChange(all, "tchJ6HighBtn", K::Enabled)->on);
    EXPECT_TRUE(environmentChanges("KTJ").empty());
}

}  // namespace
}  // namespace pendant
