/*
 * Builds a fixed-size dialog on top of TfrmArt and ties its widgets to the model's objects;
 * article data stays in the model. The grid's selection and the mirror's cursor follow each other
 * through two connections, and the editable state reaches the grid as edit triggers. Closing runs
 * two ways: the model asks for it after its own FormClose, or the user dismisses the dialog and
 * reject calls FormClose.
 */
#include "backoffice/artikli/qt/ArtikliWindow.h"

#include "core/bind/Bind.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace kasomir {

ArtikliWindow::ArtikliWindow(TfrmArt& m, QWidget* owner) : QDialog(owner), model_(m)
{
    setObjectName(m.windowName());
    setWindowTitle(m.Caption.caption());
    connect(&m.Caption, &Label::captionChanged, this, &QWidget::setWindowTitle);
    // "OK" and "Otkaz" have closed the window in the model already.
    connect(&m, &ModalModel::closeRequested, this, [this] { QDialog::done(Accepted); });
    setFixedSize(900, 560);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setGeometry(8, 40, 884, 400);
    // Set before the column widths and selectionModel() below: without a model there are no
    // columns to size, and setModel gives the view a new selection model, which an earlier
    // connection would miss.
    grid_->setModel(&m.DBGrid1);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->verticalHeader()->hide();
    const int widths[MirrorGrid::ColumnCount] = {130, 70, 130, 330, 110, 60};
    for (int c = 0; c < MirrorGrid::ColumnCount; ++c)
        grid_->setColumnWidth(c, widths[c]);
    grid_->installEventFilter(this);
    const auto showCurrent = [this](int row) {
        // The cursor may stand past the last row, at rowCount(), where there is no row to select.
        if (row < model_.DBGrid1.rowCount())
            grid_->selectRow(row);
        else
            grid_->clearSelection();
    };
    connect(&m.DBGrid1, &MirrorGrid::currentRowChanged, grid_, showCurrent);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // An invalid index means the view has no current row; the mirror's cursor then
                // stays where it was.
                if (current.isValid())
                    model_.DBGrid1.setCurrentRow(current.row());
            });
    connect(&m, &TfrmArt::gridFocusRequested, grid_, [this] { grid_->setFocus(); });
    // The connections act only on later changes, so the first selection is made by hand.
    showCurrent(m.DBGrid1.currentRow());

    const struct {
        Button* model;
        const char* name;
    } navigator[] = {{&m.NavFirst, "NavFirst"}, {&m.NavPrior, "NavPrior"}, {&m.NavNext, "NavNext"}, {&m.NavLast, "NavLast"}};
    for (int i = 0; i < 4; ++i) {
        auto* w = new QToolButton(this);
        w->setObjectName(QLatin1String(navigator[i].name));
        // The buttons are 34 pixels apart: left edges 8, 42, 76 and 110, the last ending at 142,
        // before the count label at 170.
        w->setGeometry(8 + i * 34, 8, 32, 26);
        bind(*navigator[i].model, w);
    }
    const auto editing = [this](bool on) {
        grid_->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                        | QAbstractItemView::AnyKeyPressed
                                  : QAbstractItemView::NoEditTriggers);
    };
    connect(&m.DBGrid1, &MirrorGrid::editableChanged, grid_, editing);
    editing(m.DBGrid1.editable());

    auto* count = new QLabel(this);
    count->setObjectName(QStringLiteral("LblCount"));
    count->setGeometry(170, 8, 200, 26);
    QFont bold = count->font();
    bold.setBold(true);
    bold.setPointSize(11);
    count->setFont(bold);
    bind(m.LblCount, count);

    const struct {
        Button* model;
        const char* name;
        int left;
        int top;
    } buttons[] = {
        {&m.BtnKasaRead, "BtnKasaRead", 8, 452},    {&m.BtnKasaWrite, "BtnKasaWrite", 158, 452},
        {&m.BtnKWriteAll, "BtnKWriteAll", 308, 452}, {&m.BtnKEmpty, "BtnKEmpty", 458, 452},
        {&m.BtnSync, "BtnSync", 608, 452},          {&m.BtnFileWrite, "BtnFileWrite", 8, 500},
        {&m.BtnFileRead, "BtnFileRead", 158, 500},  {&m.BtnWrite, "BtnWrite", 458, 500},
        {&m.BtnPromeni, "BtnPromeni", 608, 500},    {&m.BtnPonisti, "BtnPonisti", 758, 500},
    };
    for (const auto& b : buttons) {
        auto* w = new QPushButton(this);
        w->setObjectName(QLatin1String(b.name));
        w->setGeometry(b.left, b.top, 140, 40);
        // In a dialog push buttons are auto-default, so Enter in the grid could press one of them,
        // even a job button.
        w->setAutoDefault(false);
        bind(*b.model, w);
    }
    grid_->setFocus();
}

void ArtikliWindow::reject()
{
    // Reached by Esc and the title bar. closeRequested goes through done instead, so FormClose
    // does not run twice.
    model_.FormClose();
    QDialog::reject();
}

bool ArtikliWindow::eventFilter(QObject* watched, QEvent* event)
{
    // While a cell is edited its editor takes the keys; these reach the grid itself.
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true keeps the key from the grid, where a key press may open an editor. Delete
        // without Ctrl is passed on.
        if (key->key() == Qt::Key_Insert) {
            model_.insertRow();
            return true;
        }
        if (key->key() == Qt::Key_Delete && key->modifiers().testFlag(Qt::ControlModifier)) {
            model_.deleteRow();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kasomir
