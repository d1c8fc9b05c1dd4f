// The periodic table picker: what a click yields, Cancel, and where the
// buttons sit.
#include <QAbstractButton>
#include <QTest>

#include "gui/forms/Perio.h"
#include "tests/gui_forms/program_fixture.h"

namespace korvane::testing {

class PeriodicTableTest : public QObject {
    Q_OBJECT

private slots:
    void clickReturnsTheElement_data();
    void clickReturnsTheElement();
    void cancelKeepsThePreviousPick();
    void buttonsSitInThePeriodicTable();
};

void PeriodicTableTest::clickReturnsTheElement_data() {
    QTest::addColumn<int>("z");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("name");
    QTest::newRow("Ne") << 10 << "Ne"
                        << "Neon";
    QTest::newRow("O with its blank") << 8 << "O "
                                      << "Oxygen";
    QTest::newRow("Mg as spelled") << 12 << "Mg"
                                   << "Mgnesium";
    QTest::newRow("Lr, last of the element table") << 103 << "Lr"
                                                   << "Lawrencium";
    QTest::newRow("Mt") << 109 << "Mt"
                        << "Meitnerium";
    QTest::newRow("Uun has no name") << 110 << "Uun"
                                     << "";
    QTest::newRow("Uuo") << 118 << "Uuo"
                         << "";
}

void PeriodicTableTest::clickReturnsTheElement() {
    QFETCH(int, z);
    QFETCH(QString, symbol);
    QFETCH(QString, name);
    TPeriodicTable dialog;
    dialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QAbstractButton* button = dialog.ElementButton(z);
    QVERIFY(button);
    QCOMPARE(button->text(), symbol.trimmed());
    Click(button);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QVERIFY(dialog.LastPick().has_value());
    QCOMPARE(dialog.LastPick()->atomic_number, z);
    QCOMPARE(QString::fromStdString(dialog.LastPick()->symbol), symbol);
    QCOMPARE(QString::fromStdString(dialog.LastPick()->name), name);
}

void PeriodicTableTest::cancelKeepsThePreviousPick() {
    TPeriodicTable dialog;
    dialog.open();
    Click(dialog.ElementButton(14));
    QCOMPARE(dialog.LastPick()->atomic_number, 14);

    dialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    Click(Find<QAbstractButton>(dialog, "Cancel"));

    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.LastPick()->atomic_number, 14);
    QCOMPARE(QString::fromStdString(dialog.LastPick()->name), QString("Silicon"));
}

void PeriodicTableTest::buttonsSitInThePeriodicTable() {
    TPeriodicTable dialog;
    QCOMPARE(dialog.windowTitle(), QString("Periodic Table"));
    // Group g, period p at (7 + 26 (g - 1), 7 + 26 (p - 1)); the f-block
    // rows start at x = 59 on y = 202 and 228.
    struct Place {
        int z;
        QRect geometry;
    };
    const Place places[] = {
        {1, {7, 7, 24, 24}},        // H: group 1, period 1
        {2, {449, 7, 24, 24}},      // He: group 18
        {14, {345, 59, 24, 24}},    // Si: group 14, period 3
        {71, {59, 137, 24, 24}},    // Lu: group 3, period 6
        {57, {59, 202, 24, 24}},    // La starts the lanthanides
        {70, {397, 202, 24, 24}},   // Yb ends them
        {89, {59, 228, 24, 24}},    // Ac starts the actinides
        {118, {449, 163, 24, 24}},  // Uuo: group 18, period 7
    };
    for (const Place& place : places) {
        QCOMPARE(dialog.ElementButton(place.z)->geometry(), place.geometry);
    }
    QCOMPARE(Find<QAbstractButton>(dialog, "Cancel")->geometry(), QRect(202, 260, 60, 20));
    QCOMPARE(dialog.findChildren<QAbstractButton*>().size(), 119);
}

}  // namespace korvane::testing

QTEST_MAIN(korvane::testing::PeriodicTableTest)
#include "periodic_table_test.moc"
