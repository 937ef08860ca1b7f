/*
 * Binds each kind of control model to a real Qt widget and checks that changes pass between them.
 * Binding first copies the model's present state to the widget; after that, model setters update
 * the widget, and typing, clicks, row choice and cell edits update the model. The tests change one
 * side and read the other, using Qt's own key and mouse calls where the user would act. Models and
 * widgets have separate lifetimes, and a model must go on working once its widget is gone.
 */
#include "core/bind/Bind.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kasomir;

TEST(Bind, EveryBindingCarriesTheControlState)
{
    // The window owns the widgets and is declared before the models, so at the end of the test the
    // models go first and the widgets after them.
    QWidget window;
    TextField line, memo;
    Label label;
    Button button;
    CheckBox check;
    StringGrid grid;
    KeyValueList list;
    // The order matters: the bind() calls below pick widgets by index and cast them without a
    // check. The line edit must stay at index 0 and the memo at 1.
    const std::pair<Control*, QWidget*> pairs[] = {
        {&line, new QLineEdit(&window)},     {&memo, new QPlainTextEdit(&window)},
        {&label, new QLabel(&window)},       {&button, new QPushButton(&window)},
        {&check, new QCheckBox(&window)},    {&grid, new QTableWidget(&window)},
        {&list, new QTableWidget(&window)},
    };
    bind(line, static_cast<QLineEdit*>(pairs[0].second));
    bind(memo, static_cast<QPlainTextEdit*>(pairs[1].second));
    bind(label, static_cast<QLabel*>(pairs[2].second));
    bind(button, static_cast<QPushButton*>(pairs[3].second));
    bind(check, static_cast<QCheckBox*>(pairs[4].second));
    bind(grid, static_cast<QTableWidget*>(pairs[5].second));
    bind(list, static_cast<QTableWidget*>(pairs[6].second));
    // A child widget counts as visible only when its window is shown, so the visibility checks in
    // the loop need this.
    window.show();

    for (const auto& [model, widget] : pairs) {
        const std::string name = widget->metaObject()->className();
        // The widget starts at a left of 5 and a top of 20. After setLeft(37) it must stand at 37,
        // 20, so only the horizontal position may move.
        widget->move(5, 20);
        model->setLeft(37);
        EXPECT_EQ(widget->pos(), QPoint(37, 20)) << name;
        // Focus is tested before the control is disabled, since a disabled widget does not take
        // it. The window's focusWidget() is asked because it answers even when the window is not
        // the active one.
        model->setFocus();
        EXPECT_EQ(window.focusWidget(), widget) << name;
        model->setEnabled(false);
        EXPECT_FALSE(widget->isEnabled()) << name;
        model->setVisible(false);
        // isHidden() tells that the widget itself was hidden, whatever the state of its parent.
        EXPECT_TRUE(widget->isHidden()) << name;
        model->setEnabled(true);
        model->setVisible(true);
        EXPECT_TRUE(widget->isEnabled() && widget->isVisible()) << name;
    }

    // A model that outlives its widget keeps working.
    delete pairs[0].second;
    // The widget was deleted behind the model's back; both setters must get by without it, and the
    // text must still be kept.
    line.setText(QStringLiteral("still here"));
    line.setVisible(false);
    EXPECT_EQ(line.text(), QStringLiteral("still here"));
}

TEST(Bind, TextFieldTextGoesBothWaysWithinItsLimit)
{
    // QLineEdit and QPlainTextEdit share no base class with a text interface, so each kind brings
    // its own functions and the same steps run on both.
    struct Kind {
        const char* name;
        std::function<QWidget*(TextField&)> make;
        std::function<QString(QWidget*)> text;
        std::function<bool(QWidget*)> readOnly;
    };
    const Kind kinds[] = {
        {"line",
         [](TextField& m) { auto* w = new QLineEdit; bind(m, w); return static_cast<QWidget*>(w); },
         [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); },
         [](QWidget* w) { return static_cast<QLineEdit*>(w)->isReadOnly(); }},
        {"memo",
         [](TextField& m) { auto* w = new QPlainTextEdit; bind(m, w); return static_cast<QWidget*>(w); },
         [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText(); },
         [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->isReadOnly(); }},
    };
    for (const Kind& k : kinds) {
        TextField model(QStringLiteral("start"));
        // Declared after the model, so the widget is deleted first in each round.
        std::unique_ptr<QWidget> w(k.make(model));
        EXPECT_EQ(k.text(w.get()), QStringLiteral("start")) << k.name;

        QSignalSpy changes(&model, &TextField::textChanged);
        QTest::keyClicks(w.get(), QStringLiteral("12"));
        EXPECT_EQ(model.text(), QStringLiteral("start12")) << k.name;
        // Two keys give exactly two signals: the text written back to the widget must not come
        // round as another change.
        EXPECT_EQ(changes.count(), 2) << k.name;

        model.setText(QStringLiteral("from model"));
        EXPECT_EQ(k.text(w.get()), QStringLiteral("from model")) << k.name;

        // The old text is cleared first, so that the limit of 3 is met by typing alone: of
        // "abcdef", "abc" stays. QPlainTextEdit has no length limit of its own, so for the memo
        // the binding has to enforce it, in the widget as well as in the model.
        model.setText({});
        model.setMaxLength(3);
        QTest::keyClicks(w.get(), QStringLiteral("abcdef"));
        EXPECT_EQ(model.text(), QStringLiteral("abc")) << k.name;
        EXPECT_EQ(k.text(w.get()), QStringLiteral("abc")) << k.name;

        model.setReadOnly(true);
        EXPECT_TRUE(k.readOnly(w.get())) << k.name;
        QTest::keyClicks(w.get(), QStringLiteral("x"));
        EXPECT_EQ(model.text(), QStringLiteral("abc")) << k.name;
    }
}

TEST(Bind, CaptionsFollowAndClicksReachTheModel)
{
    Label label(QStringLiteral("Ukupno"));
    QLabel qlabel;
    bind(label, &qlabel);
    label.setCaption(QStringLiteral("Ukupno: 5"));
    EXPECT_EQ(qlabel.text(), QStringLiteral("Ukupno: 5"));

    Button button(QStringLiteral("Nastavi"));
    QPushButton qbutton;
    bind(button, &qbutton);
    EXPECT_EQ(qbutton.text(), QStringLiteral("Nastavi"));
    button.setCaption(QStringLiteral("Nastavi dalje"));
    EXPECT_EQ(qbutton.text(), QStringLiteral("Nastavi dalje"));
    // The spy listens to the model, so the count shows that the widget's click was passed on, and
    // only once.
    QSignalSpy clicks(&button, &Button::clicked);
    qbutton.click();
    EXPECT_EQ(clicks.count(), 1);

    CheckBox check(QStringLiteral("Popust"));
    QCheckBox qcheck;
    bind(check, &qcheck);
    EXPECT_EQ(qcheck.text(), QStringLiteral("Popust"));
    // A click ticks the box and the model follows; below, the model clears it and the box follows.
    qcheck.click();
    EXPECT_TRUE(check.checked());
    check.setChecked(false);
    EXPECT_FALSE(qcheck.isChecked());
}

TEST(Bind, GridShowsTheModelAndTheUserPicksItsRow)
{
    StringGrid grid;
    // The size is rows, then columns, but setCell() takes the column first: setCell(1, 2) fills
    // column 1 of row 2, which the table returns as item(2, 1).
    grid.setSize(3, 2);
    grid.setCell(0, 0, QStringLiteral("Naziv"));
    grid.setCell(1, 2, QStringLiteral("12,50"));
    grid.setColWidth(0, 120);
    // Set before binding, so that bind() has a row other than the first to carry over.
    grid.setRow(2);
    QTableWidget table;
    bind(grid, &table);
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.columnCount(), 2);
    EXPECT_EQ(table.item(0, 0)->text(), QStringLiteral("Naziv"));
    EXPECT_EQ(table.item(2, 1)->text(), QStringLiteral("12,50"));
    EXPECT_EQ(table.columnWidth(0), 120);
    EXPECT_EQ(table.currentRow(), 2);
    // This cell was never filled, yet it has an item, and one that cannot be edited.
    EXPECT_FALSE(table.item(1, 1)->flags() & Qt::ItemIsEditable);

    // Growing the grid neither moves the model's row nor loses the widget's.
    grid.setSize(5, 2);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(table.rowCount(), 5);
    EXPECT_EQ(table.currentRow(), 2);

    grid.setCell(0, 4, QStringLiteral("HLEB"));
    EXPECT_EQ(table.item(4, 0)->text(), QStringLiteral("HLEB"));
    grid.setRow(4);
    EXPECT_EQ(table.currentRow(), 4);
    // Stands for the user choosing a row: here the change goes from the table to the model.
    table.setCurrentCell(1, 0);
    EXPECT_EQ(grid.row(), 1);
}

TEST(Bind, KeyValueListEditsValuesOnly)
{
    KeyValueList list;
    list.append(QStringLiteral("Port"), QStringLiteral("COM1"));
    list.append(QStringLiteral("Brzina"), QStringLiteral("9600"));
    QTableWidget table;
    bind(list, &table);
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.columnCount(), 2);
    EXPECT_EQ(table.item(1, 0)->text(), QStringLiteral("Brzina"));
    // Column 0 holds the key and is locked; only the value in column 1 can be edited.
    EXPECT_FALSE(table.item(1, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(table.item(1, 1)->flags() & Qt::ItemIsEditable);

    // Changing the item's text gives the same change signal as an edit by the user, and the value
    // must arrive under its key.
    table.item(1, 1)->setText(QStringLiteral("19200"));
    EXPECT_EQ(list.valueOf(QStringLiteral("Brzina")), QStringLiteral("19200"));
    list.setValue(0, QStringLiteral("COM2"));
    EXPECT_EQ(table.item(0, 1)->text(), QStringLiteral("COM2"));
    // Pairs appended after binding must add a row too, with its value filled in.
    list.append(QStringLiteral("Model"), QStringLiteral("4"));
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.item(2, 1)->text(), QStringLiteral("4"));
}
