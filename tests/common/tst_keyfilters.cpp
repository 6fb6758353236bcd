/*
 * Drives QLineEdit through the key filters, the Enter handler and the list helpers the way a user
 * would. A filter is built by name with make and set as the line edit's validator. The test then
 * sends key presses that carry text, or an insert that stands for a paste, or shows text through
 * mostrarTexto before typing, and compares the final text. The Enter tests show and activate a
 * real window so that focus changes can be observed. The list tests check the geometry, header and
 * emptying done by Configura_Lista and the widths set by Ajusta_Colunas.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include "common/EnterTab.h"
#include "common/KeyFilters.h"
#include "common/ListHelpers.h"
#include "common/Twips.h"

using namespace quorvel;

class TestKeyFilters : public QObject {
    Q_OBJECT
private slots:
    void typedKeys_data();
    void typedKeys();
    void pastedTextIsFiltered_data();
    void pastedTextIsFiltered();
    void shownTextIsLeftAlone_data();
    void shownTextIsLeftAlone();
    void enterMovesToTheNextField();
    void enterPressesTheFocusedButton();
    void listIsPreparedWithItsColumns();
    void columnsFitHeaderAndContents();
};

namespace {
// Maps a row's filter name to a new validator, and any unmatched name, such as "Alfanumerico",
// gets Filtra_Alfanumerico. The caller owns the result and keeps it alive while a line edit uses
// it.
std::unique_ptr<QValidator> make(const QString& name) {
    if (name == "Numero")
        return std::make_unique<Filtra_Numero>();
    if (name == "Valor")
        return std::make_unique<Filtra_Valor>();
    if (name == "Nome")
        return std::make_unique<Filtra_Nome>();
    if (name == "Apostrofo")
        return std::make_unique<Filtra_Apostrofo>();
    return std::make_unique<Filtra_Alfanumerico>();
}
}  // namespace

// Each row starts from before with the cursor at its end, types typed one character at a time and
// expects after. A refused character leaves the text as it was. Numero takes digits only. Valor
// takes digits and a single comma. Nome takes letters, accented ones included, but no digit, dot
// or apostrophe. Apostrofo refuses the apostrophe but takes the dot.
void TestKeyFilters::typedKeys_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::newRow("numero digit") << "Numero"
                                  << "12"
                                  << "3"
                                  << "123";
    QTest::newRow("numero letter") << "Numero"
                                   << "12"
                                   << "a"
                                   << "12";
    QTest::newRow("numero comma") << "Numero"
                                  << "12"
                                  << ","
                                  << "12";
    QTest::newRow("valor comma") << "Valor"
                                 << "12"
                                 << ","
                                 << "12,";
    QTest::newRow("valor second comma") << "Valor"
                                        << "12,5"
                                        << ","
                                        << "12,5";
    QTest::newRow("valor dot") << "Valor"
                               << "12"
                               << "."
                               << "12";
    QTest::newRow("nome letter") << "Nome"
                                 << "JOS"
                                 << "É"
                                 << "JOSÉ";
    QTest::newRow("nome digit") << "Nome"
                                << "JOS"
                                << "1"
                                << "JOS";
    QTest::newRow("nome dot") << "Nome"
                              << "SSP"
                              << "."
                              << "SSP";
    QTest::newRow("nome apostrophe") << "Nome"
                                     << "D"
                                     << "'"
                                     << "D";
    QTest::newRow("apostrofo apostrophe") << "Apostrofo"
                                          << "D"
                                          << "'"
                                          << "D";
    QTest::newRow("apostrofo dot") << "Apostrofo"
                                   << "D"
                                   << "."
                                   << "D.";
    QTest::newRow("alfa letter") << "Alfanumerico"
                                 << "AB"
                                 << "c"
                                 << "ABc";
    QTest::newRow("alfa space") << "Alfanumerico"
                                << "AB"
                                << " "
                                << "AB ";
    QTest::newRow("alfa digit") << "Alfanumerico"
                                << "AB"
                                << "7"
                                << "AB7";
    // Alfanumerico does not refuse an accented letter: it puts in the plain letter in the case
    // typed, so a typed cedilla ends as a lower-case c.
    QTest::newRow("alfa cedilla as its letter") << "Alfanumerico"
                                                << "AB"
                                                << "ç"
                                                << "ABc";
    QTest::newRow("alfa a tilde as its letter") << "Alfanumerico"
                                                << "AB"
                                                << "ã"
                                                << "ABa";
    // The whole name is typed key by key: each accented capital becomes its plain capital and the
    // apostrophe is dropped, while the spaces stay.
    QTest::newRow("alfa accented name") << "Alfanumerico"
                                        << ""
                                        << "JOÃO D'ÁVILA"
                                        << "JOAO DAVILA";
    // Letters with no single plain letter are dropped whole, as is the hyphen in the next row.
    QTest::newRow("alfa letter with no plain form") << "Alfanumerico"
                                                    << "AB"
                                                    << "ßÆ"
                                                    << "AB";
    QTest::newRow("alfa hyphen") << "Alfanumerico"
                                 << "AB"
                                 << "-"
                                 << "AB";
    // Unlike the accented letters above, this character is expected to pass through unchanged.
    QTest::newRow("alfa code 255") << "Alfanumerico"
                                   << "AB"
                                   << "ÿ"
                                   << "ABÿ";
}

void TestKeyFilters::typedKeys() {
    QFETCH(QString, filter);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    // v is declared before edit, so it is destroyed after the line edit that points to it.
    auto v = make(filter);
    QLineEdit edit;
    edit.setValidator(v.get());
    edit.setText(before);
    // The cursor is put at the end so that typed characters append to before.
    edit.setCursorPosition(int(before.size()));
    // Key presses carrying the character, as a keyboard sends them (also
    // for letters QTest has no key code for).
    for (QChar c : typed) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&edit, &press);
    }
    QCOMPARE(edit.text(), after);
}

// Pasted text is filtered character by character, keeping what the filter allows. Numero keeps
// only the digits of a formatted number. Valor drops the currency prefix but leaves the field
// empty when the paste holds two commas. Nome keeps the space and the accented letter and drops
// the apostrophe, digit and dot.
void TestKeyFilters::pastedTextIsFiltered_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");
    QTest::newRow("numero") << "Numero"
                            << "123.456.789-09"
                            << "12345678909";
    QTest::newRow("valor") << "Valor"
                           << "R$ 1234,56"
                           << "1234,56";
    QTest::newRow("valor two commas") << "Valor"
                                      << "1,2,3"
                                      << "";
    QTest::newRow("nome") << "Nome"
                          << "D'ÁVILA 2."
                          << "DÁVILA ";
    QTest::newRow("alfanumerico") << "Alfanumerico"
                                  << "AÇÃO-12 b"
                                  << "ACAO12 b";
}

void TestKeyFilters::pastedTextIsFiltered() {
    QFETCH(QString, filter);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    auto v = make(filter);
    QLineEdit edit;
    edit.setValidator(v.get());
    // insert passes the whole pasted text through the validator at once, as a paste from the
    // clipboard would.
    edit.insert(pasted);
    QCOMPARE(edit.text(), after);
    // The cursor must end right after the kept text, so typing continues where the paste stopped.
    QCOMPARE(edit.cursorPosition(), int(after.size()));
}

// Text shown by mostrarTexto may hold characters the filter would refuse, and it is kept as shown.
// Only keys typed afterwards are filtered. For example, with "ÃÃ" and the cursor at 1, typing "Ã1"
// adds A and 1 between the two loaded letters, giving "ÃA1Ã".
void TestKeyFilters::shownTextIsLeftAlone_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::newRow("accents kept, accent typed as its letter") << "Alfanumerico"
                                                              << "JOÃO" << 4 << "ÃS"
                                                              << "JOÃOAS";
    QTest::newRow("typed between loaded accents") << "Alfanumerico"
                                                  << "ÃÃ" << 1 << "Ã1"
                                                  << "ÃA1Ã";
    QTest::newRow("apostrophe kept") << "Nome"
                                     << "D'ÁVILA" << 7 << "'2"
                                     << "D'ÁVILA";
    // Alfanumerico keeps the loaded dots, drops the typed hyphen and appends the 9.
    QTest::newRow("document points kept") << "Alfanumerico"
                                          << "1.234" << 5 << "-9"
                                          << "1.2349";
    // The loaded grouping point does not count against Valor: the 7 is taken, and the second comma
    // is refused because one comma is already there.
    QTest::newRow("thousands point kept") << "Valor"
                                          << "1.234,56" << 8 << "7,"
                                          << "1.234,567";
    // The shown text has twelve characters, more than the limit of 10 set in the test, and must
    // still appear whole.
    QTest::newRow("longer than the typing limit") << "Valor"
                                                  << "1.234.567,89" << 12 << ""
                                                  << "1.234.567,89";
}

void TestKeyFilters::shownTextIsLeftAlone() {
    QFETCH(QString, filter);
    QFETCH(QString, shown);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    auto v = make(filter);
    QLineEdit edit;
    // The length limit is what the last row exceeds on purpose.
    edit.setMaxLength(10);
    edit.setValidator(v.get());
    QTest::keyClicks(&edit, QStringLiteral("9"));  // something typed earlier
    mostrarTexto(&edit, shown);
    // mostrarTexto replaces the earlier 9 and leaves the shown text exactly as given.
    QCOMPARE(edit.text(), shown);
    edit.setCursorPosition(cursor);
    for (QChar c : typed) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&edit, &press);
    }
    QCOMPARE(edit.text(), after);
}

// Return in a field moves focus to the next widget, here the button, without clicking it. Once the
// button has focus, Return and the keypad Enter each click it once.
void TestKeyFilters::enterPressesTheFocusedButton() {
    QWidget screen;
    auto* field = new QLineEdit(&screen);
    auto* button = new QPushButton(QStringLiteral("Salvar"), &screen);
    button->move(0, 40);
    int clicks = 0;
    connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    Enter_Tab::install(&screen);
    screen.show();
    // The window is made active and waited for before setFocus, so the key clicks reach the
    // focused widget.
    QApplication::setActiveWindow(&screen);
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), button);
    // The Return that moved focus onto the button must not also click it.
    QCOMPARE(clicks, 0);
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(clicks, 1);
    QTest::keyClick(button, Qt::Key_Enter);
    QCOMPARE(clicks, 2);
}

// Return and the keypad Enter both move focus forward through the fields in the order they were
// created.
void TestKeyFilters::enterMovesToTheNextField() {
    QWidget screen;
    auto* first = new QLineEdit(&screen);
    auto* second = new QLineEdit(&screen);
    first->move(0, 0);
    second->move(0, 40);
    Enter_Tab::install(&screen);
    // A field added after the filter was installed is covered too.
    auto* third = new QLineEdit(&screen);
    third->move(0, 80);
    screen.show();
    QApplication::setActiveWindow(&screen);
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    first->setFocus();
    // Focus may arrive only after events are processed, so this check retries until it does.
    QTRY_COMPARE(QApplication::focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), second);
    QTest::keyClick(second, Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), third);
}

// The four numbers are passed in twips as left, top, height and width: 4550 becomes the height and
// 4200 the width of the list's rectangle. The helper also removes existing items, sets one column
// per title, cutting five columns to four here, and turns off root decoration.
void TestKeyFilters::listIsPreparedWithItsColumns() {
    QWidget screen;
    QTreeWidget list(&screen);
    list.setColumnCount(5);
    // This item exists only to show that Configura_Lista empties the list.
    new QTreeWidgetItem(&list, QStringList{"velho"});
    Configura_Lista(&list, 1250, 2250, 4550, 4200, {"Data", "Hora", "Tipo", "Status"});
    QCOMPARE(list.geometry(), QRect(twips(1250), twips(2250), twips(4200), twips(4550)));
    QCOMPARE(list.topLevelItemCount(), 0);
    QCOMPARE(list.columnCount(), 4);
    QCOMPARE(list.headerItem()->text(3), QStringLiteral("Status"));
    QVERIFY(!list.rootIsDecorated());
}

// Each column must be at least as wide as the longer of its title and its widest cell. Without
// stretching, the columns together stay narrower than the viewport. With stretching, they reach
// its width.
void TestKeyFilters::columnsFitHeaderAndContents() {
    QWidget screen;
    screen.resize(2000, 400);
    QTreeWidget list(&screen);
    Configura_Lista(&list, 0, 0, 6000, 20000, {"Um título bem comprido", "X"});
    new QTreeWidgetItem(&list, QStringList{"a", "um conteúdo bem mais comprido que o título"});
    // The list is shown so that its viewport has a real width to compare against.
    screen.show();
    Ajusta_Colunas(&list, false);
    const QFontMetrics fm(list.font());
    QVERIFY(list.columnWidth(0) >= fm.horizontalAdvance("Um título bem comprido"));
    QVERIFY(list.columnWidth(1) >=
            fm.horizontalAdvance("um conteúdo bem mais comprido que o título"));
    // Without stretching, the last column stays short of the list's width.
    QVERIFY(list.columnWidth(0) + list.columnWidth(1) < list.viewport()->width());
    Ajusta_Colunas(&list, true);
    // The stretched widths may only be applied after pending events, so the check retries.
    QTRY_VERIFY(list.columnWidth(0) + list.columnWidth(1) >= list.viewport()->width());
}

QTEST_MAIN(TestKeyFilters)
#include "tst_keyfilters.moc"
