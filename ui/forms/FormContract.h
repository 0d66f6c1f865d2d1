#pragma once

// The form contract: for every form file of the installation, each object (name and Qt class)
// that some screen looks up after loading it, and the page orders the code relies on
// (indexes into stacked and tab widgets). The loader checks a form against its contract
// before any screen touches it, so a form that lacks an object fails at once, naming it.
//
// Page orders fixed here (index = position in the list):
//   TP_9.ui pageList: mainPage, teachingPage, IOPage, viewerPage, programPage, settingPage,
//     loadingPage, loginPage, errorPage (all nine are in the form's stack already);
//   tchTabWidget: tchXYTab, tchAuxTab, tchJntTab, tchMoveToTab, tchPathCheckTab;
//   tchPosBox: page, tchPosPage, tchFilePage, tchReplacePage;
//   Tch_IO_Control: tchDOPage1 .. tchDOPage4, tchAOPage1 (index = output page number);
//   Help.ui helpPageList: userGuidePage1 .. userGuidePage22.

#include <QString>
#include <QStringList>
#include <QVector>

namespace pendant::forms {

struct RequiredObject {
    QString name;
    QString className;       // checked with QObject::inherits
    bool checkable = false;  // a button the code checks and unchecks
};

struct PageOrder {
    QString container;  // a QStackedWidget or QTabWidget
    QStringList pages;  // its first pages, in this order
};

struct FormContract {
    QString file;       // file name under the forms folder, "TP_9.ui"
    QString rootClass;  // class of the form's top widget
    QVector<RequiredObject> objects;
    QVector<PageOrder> orders;
};

// Every form of the installation, in a fixed order.
const QVector<FormContract>& formContracts();

// The contract of one form file; nullptr for a file that has none.
const FormContract* formContract(const QString& file);

// Expands brace patterns: "DO{1..3}Btn" gives DO1Btn, DO2Btn, DO3Btn; "J1_{F,0,1}" gives
// J1_F, J1_0, J1_1. Several braces combine, the first varying slowest.
QStringList expandNames(const QString& pattern);

}  // namespace pendant::forms
