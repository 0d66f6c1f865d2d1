// The staged installation tree holds every image and font the program and its forms use,
// each loadable, with the states of a control told apart.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QImageReader>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>

#include "ui/forms/FormContract.h"

using pendant::forms::expandNames;

namespace {

// The environment variable wins over the path built in at compile time. An empty variable counts
// as unset.
QString fromEnv(const char* name, const char* built) {
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? QString::fromUtf8(built) : v;
}

QString stage() {
    return fromEnv("PENDANT_STAGE_DIR", PENDANT_TEST_STAGE_DIR);
}
QString sourceDir() {
    return fromEnv("PENDANT_SOURCE_DIR", PENDANT_TEST_SOURCE_DIR);
}

// "../image/X" as the program sees it from its working folder.
QString staged(const QString& rel) {
    return stage() + "/image/" + rel;
}

// Every image path the screens name, under "../image/".
const char* const kImages[] = {
    "Main/{TP_GUI_BG,home_loading,logo,menubar,program}.png",
    "Main/{Koru,Scara,Delta,Cartesian,img_BXLM,HUV,PNB,PWB,RQMY,RQMN,RQMNU}.png",
    "Sub/run.ico",
    "Button_icon/button_icon_menu_{home,home_sel,setting,setting_sel}.png",
    "Button_icon/button_icon_menu_teaching{,_sel,_disable}.png",
    "Button_icon/button_icon_menu_home_{login,logout,help}.png",
    "Button_icon/button_icon_menu_teaching_{jog,jog_sel,IO,IO_sel}.png",
    "Button_icon/button_icon_menu_teaching_viewer{,_sel,_disable}.png",
    "Button_icon/button_tab_vertical_{speed,pitch}_{on,off}.png",
    "Button_icon/button_icon_small_{cycle,step,back,moveToTarget}.png",
    "Button_icon/button_icon_big_{homePostion,handAlignment,encoderReset}{,_click}.png",
    "Button_general/button_checkBox_{on,off}.png",
    "Button_general/button_slider{,_click}.png",
    "Button_general/button_teaching_out_{up,down}{,_click}.png",
    "QRadioButton/QRadiobutton_{checked,unchecked}{,_hover,_pressed}.png",
    "IO/IO_{On,Off}.png",
    "IO/IO_{tch,Toggle}_{On,Off}{,_Pressed}.png",
    "IO/{DIO_img,AIO_img,HUV_DIO_img}.png",
    "XYZ/{X,Y,Z}{p,m}{,Click,Disable}.png",
    "XYZ/{Rz,Ry,Rx}{p,m}Btn{,Click}.png",
    "XYZ/{Rz,Ry,Rx}Backgrnd.png",
    "XYZ/Gray{Rz,Ry,Rx}BG.png",
    "XYZ/Gray{Plus,Minus}Btn.png",
    "XYZ/AUX{1..4}{p,m}{,Click,Disable}.png",
    "Joint/Joint_{6AXIS,SCARA,DELTA,PWB,BXLM,HUV,PNB,RQMY,RQMN,RQMNU}.png",
    "Help/help_0{1..9}.png",
    "Help/help_{10..24}.png",
};

QStringList requiredImages() {
    QStringList all;
    // Braces multiply out, and an empty choice keeps the plain name:
    // "XYZ/{X,Y,Z}{p,m}{,Click,Disable}.png" gives 3 * 2 * 3 = 18 names, among them "XYZ/Xp.png".
    for (const char* p : kImages)
        all << expandNames(p);
    return all;
}

// Returns an empty string for a good image and the reason otherwise, so a test comparing with ""
// prints what is wrong.
QString loadProblem(const QString& path) {
    if (!QFile::exists(path))
        return "missing";
    QImageReader r(path);
    // Decodes the whole picture, so a file with a damaged body is caught as well as one with a bad
    // header.
    const QImage img = r.read();
    if (img.isNull())
        return "cannot be read: " + r.errorString();
    // An image that loads but is under 8 pixels in either direction still counts as a problem.
    if (img.width() < 8 || img.height() < 8)
        return "is too small";
    return QString();
}

TEST(Images, EveryNamedImageExistsAndLoads) {
    const QStringList images = requiredImages();
    // The patterns expand to 171 names. The floor catches an expansion that loses a large group,
    // which would otherwise pass with fewer files checked.
    EXPECT_GT(images.size(), 160);
    for (const QString& rel : images)
        EXPECT_EQ(loadProblem(staged(rel)).toStdString(), "") << rel.toStdString();
}

// Image paths written into the forms' style sheets and in the program's own sources: whole
// "../image/..." paths, paths under one of the image folders, and the menu and I/O file names
// the code joins to their folder.
QSet<QString> referencedImages(const QString& root, const QStringList& filters, bool skipTests) {
    // Each of the four alternatives has its own capture group: a path after "../image/", a quoted
    // path starting with an image folder, a quoted button_ name and a quoted IO_ name. Braces are
    // not in the character sets, so patterns such as those in kImages do not match.
    static const QRegularExpression ref(
        QStringLiteral("\\.\\./image/([A-Za-z0-9_/.]+\\.(?:png|ico))"
                       "|\"((?:Main|Sub|Button_icon|Button_general|QRadioButton|IO|XYZ|Joint|Help)/"
                       "[A-Za-z0-9_]+\\.(?:png|ico))\""
                       "|\"(button_[A-Za-z0-9_]+\\.png)\""
                       "|\"(IO_[A-Za-z0-9_]+\\.png)\""));
    QSet<QString> found;
    QDirIterator it(root, filters, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Tests may name images that need not exist, and build and repository folders are not the
        // program's sources.
        if (skipTests &&
            (path.contains("/tests/") || path.contains("/build/") || path.contains("/.git/")))
            continue;
        QFile f(path);
        // A file that cannot be opened adds no names; the minimum count in the test guards against
        // a scan that finds little.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto matches = ref.globalMatch(text); matches.hasNext();) {
            const auto m = matches.next();
            // Indexed by capture group, with slot 0 unused. Groups 1 and 2 already carry their
            // folder, while a quoted "button_x.png" falls in group 3 and becomes
            // "Button_icon/button_x.png". One match fills exactly one group.
            const char* const folder[] = {"", "", "", "Button_icon/", "IO/"};
            for (int g = 1; g <= 4; ++g)
                if (!m.captured(g).isEmpty())
                    found.insert(folder[g] + m.captured(g));
        }
    }
    return found;
}

TEST(Images, EveryImageTheFormsAndCodeUseExists) {
    const QSet<QString> forms = referencedImages(stage() + "/_uiFiles", {"*.ui"}, false);
    // A missing or empty forms folder yields no names and would pass the loop below unnoticed, so
    // a minimum is required first.
    EXPECT_GT(forms.size(), 100);
    QSet<QString> all = forms;
    // Sources are read from the source tree and forms from the stage, but both sets are checked
    // against the staged images. The set drops names used in both.
    all.unite(referencedImages(sourceDir(), {"*.cpp", "*.h"}, true));
    for (const QString& rel : all)
        EXPECT_EQ(loadProblem(staged(rel)).toStdString(), "") << rel.toStdString();
}

// Mean difference of two images of the same size, 0 (same) to 1.
double difference(const QImage& a, const QImage& b) {
    // A common format makes the four channels comparable whatever each file stores. The second
    // image is read at the first one's coordinates, so callers must make sure that the sizes
    // match.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32),
                 y = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    // Divides by the largest possible sum, four channels of 255 for every pixel. Opaque black
    // against opaque white differs in three channels and gives 0.75; a change of alpha alone from
    // 255 to 0 gives 0.25.
    return sum / (4.0 * 255.0 * x.width() * x.height());
}

TEST(Images, StatesOfAControlAreToldApart) {
    // normal against pressed, disabled, selected, on against off: same size, clearly different
    const char* const pairs[][2] = {
        {"XYZ/{X,Y,Z}{p,m}.png", "XYZ/{X,Y,Z}{p,m}Click.png"},
        {"XYZ/{X,Y,Z}{p,m}.png", "XYZ/{X,Y,Z}{p,m}Disable.png"},
        {"XYZ/{Rz,Ry,Rx}{p,m}Btn.png", "XYZ/{Rz,Ry,Rx}{p,m}BtnClick.png"},
        {"XYZ/{Rz,Ry,Rx}Backgrnd.png", "XYZ/Gray{Rz,Ry,Rx}BG.png"},
        {"XYZ/AUX{1..4}{p,m}.png", "XYZ/AUX{1..4}{p,m}Click.png"},
        {"XYZ/AUX{1..4}{p,m}.png", "XYZ/AUX{1..4}{p,m}Disable.png"},
        {"IO/IO_On.png", "IO/IO_Off.png"},
        {"IO/IO_{tch,Toggle}_On.png", "IO/IO_{tch,Toggle}_Off.png"},
        {"IO/IO_{tch,Toggle}_{On,Off}.png", "IO/IO_{tch,Toggle}_{On,Off}_Pressed.png"},
        {"Button_general/button_checkBox_on.png", "Button_general/button_checkBox_off.png"},
        {"Button_general/button_slider.png", "Button_general/button_slider_click.png"},
        {"Button_general/button_teaching_out_{up,down}.png",
         "Button_general/button_teaching_out_{up,down}_click.png"},
        {"QRadioButton/QRadiobutton_checked.png", "QRadioButton/QRadiobutton_unchecked.png"},
        {"Button_icon/button_tab_vertical_{speed,pitch}_on.png",
         "Button_icon/button_tab_vertical_{speed,pitch}_off.png"},
        {"Button_icon/button_icon_menu_{home,setting,teaching}.png",
         "Button_icon/button_icon_menu_{home,setting,teaching}_sel.png"},
        {"Button_icon/button_icon_menu_teaching_{jog,IO,viewer}.png",
         "Button_icon/button_icon_menu_teaching_{jog,IO,viewer}_sel.png"},
        {"Button_icon/button_icon_menu_teaching{,_viewer}.png",
         "Button_icon/button_icon_menu_teaching{,_viewer}_disable.png"},
        {"Button_icon/button_icon_big_{homePostion,handAlignment,encoderReset}.png",
         "Button_icon/button_icon_big_{homePostion,handAlignment,encoderReset}_click.png"},
    };
    // The two patterns of a pair expand in the same order, so equal positions are two states of
    // the same control.
    for (const auto& pair : pairs) {
        const QStringList a = expandNames(pair[0]), b = expandNames(pair[1]);
        // Must hold before b is indexed with a's positions, hence an ASSERT that ends the test.
        ASSERT_EQ(a.size(), b.size()) << pair[0];
        for (int i = 0; i < a.size(); ++i) {
            const QImage x(staged(a[i])), y(staged(b[i]));
            ASSERT_FALSE(x.isNull() || y.isNull())
                << a[i].toStdString() << " / " << b[i].toStdString();
            EXPECT_EQ(x.size(), y.size()) << a[i].toStdString();
            // A size mismatch is already reported above. The comparison is skipped then, because
            // it would read outside the smaller image.
            if (x.size() == y.size()) {
                // The limit is a mean over the whole image: a change of 51 in one channel of every
                // pixel is 51 / 1020 = 0.05, right at the limit. A small mark on a large image is
                // therefore not enough.
                EXPECT_GT(difference(x, y), 0.05)
                    << a[i].toStdString() << " and " << b[i].toStdString();
            }
        }
    }
}

TEST(Fonts, TheThreeFacesResolveAsEsamanruAndShowKorean) {
    const struct {
        const char* file;
        const char* style;
        int weight;
    } faces[] = {{"esamanru-Light.ttf", "Light", QFont::Light},
                 {"esamanru-Medium.ttf", "Medium", QFont::Medium},
                 {"esamanru-Bold.ttf", "Bold", QFont::Bold}};
    for (const auto& f : faces) {
        // A negative id means the font could not be loaded. All three files have to report the
        // same family, so that the program can pick a face by weight alone.
        const int id = QFontDatabase::addApplicationFont(stage() + "/Font/" + f.file);
        ASSERT_GE(id, 0) << f.file;
        EXPECT_EQ(QFontDatabase::applicationFontFamilies(id), QStringList{"esamanru"}) << f.file;
    }
    QFontDatabase db;
    // Read after all the files are registered, so the list must contain each of the three styles.
    const QStringList styles = db.styles("esamanru");
    for (const auto& f : faces) {
        EXPECT_TRUE(styles.contains(f.style))
            << f.style << " in " << styles.join(",").toStdString();
        QFont font("esamanru");
        font.setWeight(f.weight);
        // QFontInfo describes the font really chosen, so a substitute for a missing family would
        // show here.
        EXPECT_EQ(QFontInfo(font).family(), "esamanru");
        // A raw font is one physical face without fallback, so a glyph borrowed from another font
        // cannot hide a gap.
        const QRawFont raw = QRawFont::fromFont(font);
        EXPECT_TRUE(raw.supportsCharacter(QChar(0xD55C))) << f.file;  // a Hangul syllable
        EXPECT_TRUE(raw.supportsCharacter(QChar('A'))) << f.file;
    }
    QFont bold("esamanru");
    // Asks for bold the way ordinary widget code does; the real Bold face must answer, not a
    // thickened lighter one.
    bold.setBold(true);
    EXPECT_EQ(QFontInfo(bold).styleName(), "Bold");
}

}  // namespace
