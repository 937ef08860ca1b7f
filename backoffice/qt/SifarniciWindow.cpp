/*
 * Builds a five-page tab dialog over a TfrmSifarnici model, where the pages hold grids with their
 * navigators and import buttons. Two local helpers create the grids and navigators, so a title
 * click in any of the grids ends in the model's titleClick. The current page is kept the same in
 * the tab widget and in the model's pageSifarnici, in both directions. Only the partner page has a
 * search box, and its keys go through eventFilter. Closing is left to the model, which answers
 * reject with closeRequested when it agrees.
 */
#include "backoffice/qt/SifarniciWindow.h"

#include "backoffice/qt/DBGridView.h"
#include "backoffice/qt/DBNavigatorView.h"
#include "backoffice/qt/SearchBoxKeys.h"
#include "core/bind/PageKeys.h"
#include "core/bind/Placed.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace kasomir {

SifarniciWindow::SifarniciWindow(TfrmSifarnici& m, QWidget* owner) : QDialog(owner), model_(m)
{
    setObjectName(m.windowName());
    setWindowTitle(m.Caption.caption());
    setFixedSize(750, 520);
    connect(&m, &ModalModel::closeRequested, this, [this] { QDialog::done(Accepted); });

    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pageSifarnici"));
    pages->setGeometry(4, 4, 742, 512);
    pagesByKeys(pages);
    QWidget* page[5];
    for (int i = 0; i < 5; ++i) {
        page[i] = new QWidget(pages);
        // The tab number doubles as the model's itemIndex, so the pages filled below must keep the
        // order of the model's items.
        pages->addTab(page[i], m.pageSifarnici.items().value(i));
    }
    // An itemIndex of -1 shows the first page.
    pages->setCurrentIndex(std::max(0, m.pageSifarnici.itemIndex()));
    // The two connections do not call each other endlessly: QTabWidget emits currentChanged only
    // when the page really changes. A negative index leaves the shown page alone.
    connect(&m.pageSifarnici, &ItemList::itemIndexChanged, pages, [pages](int i) {
        if (i >= 0)
            pages->setCurrentIndex(i);
    });
    connect(pages, &QTabWidget::currentChanged, &m.pageSifarnici, &ItemList::setItemIndex);

    const auto grid = [&m](DBGrid& model, const char* name, QRect where, QWidget* parent) {
        auto* w = new DBGridView(model, parent);
        w->setObjectName(QLatin1String(name));
        w->setGeometry(where);
        // The lambda outlives this helper, but model refers to the grid object passed in, not to
        // something local. It tells titleClick which grid was clicked.
        w->onTitleClick = [&m, &model](int column) { m.titleClick(model, column); };
        return w;
    };
    // Navigators share one size, 240 by 26, so only the corner is passed.
    const auto navigator = [](DBNavigator& model, const char* name, QPoint at, QWidget* parent) {
        auto* w = new DBNavigatorView(model, parent);
        w->setObjectName(QLatin1String(name));
        w->setGeometry(at.x(), at.y(), 240, 26);
    };

    auto* traziLabel = new QLabel(QStringLiteral("Trazi"), page[0]);
    traziLabel->setGeometry(8, 10, 40, 22);
    trazi_ = new QLineEdit(page[0]);
    trazi_->setObjectName(QStringLiteral("EdtTraziPartner"));
    trazi_->setGeometry(50, 8, 300, 24);
    bind(m.EdtTraziPartner, trazi_);
    // Without the filter, Up, Down and Enter would go to the line edit instead of the partner
    // grid's model.
    trazi_->installEventFilter(this);
    trazi_->setFocus();
    DBGridView* partneri = grid(m.DBGridPartner, "DBGridPartner", {8, 40, 720, 370}, page[0]);
    // A double click picks the row whatever column was hit.
    connect(partneri, &QAbstractItemView::doubleClicked, &m.DBGridPartner,
            [&m](const QModelIndex& i) { m.DBGridPartner.pick(i.row()); });
    // Setting onDelete takes the key from the table in the whole partner grid; outside the
    // SIFMESTO column it then does nothing.
    partneri->onDelete = [&m](const QString& field) {
        if (field == QStringLiteral("SIFMESTO"))
            m.obrisiMesto();
    };
    // The drop-down reads the same dataset as the grid on the second page, so a place entered
    // there is offered the next time a partner's cell is edited.
    partneri->setLookup(QStringLiteral("SIFMESTO"), m.DBGridMesto.dataSet(), QStringLiteral("SIFMESTO"),
                        QStringLiteral("NAZIV"));
    navigator(m.NavigatorPartner, "NavigatorPartner", {8, 418}, page[0]);
    placedButton(page[0], m.BtnUvozPartnera, "BtnUvozPartnera", {520, 416, 200, 28});

    grid(m.DBGridMesto, "DBGridMesto", {8, 8, 720, 400}, page[1]);
    navigator(m.NavigatorMesto, "NavigatorMesto", {8, 418}, page[1]);
    placedButton(page[1], m.BtnUvozMesta, "BtnUvozMesta", {520, 416, 200, 28});

    grid(m.DBGridKonobari, "DBGridKonobari", {8, 8, 720, 400}, page[2]);
    navigator(m.NavigatorOperateri, "NavigatorOperateri", {8, 418}, page[2]);
    placedButton(page[2], m.BtnOperaterRead, "BtnOperaterRead", {256, 416, 120, 28});
    placedButton(page[2], m.BtnSetPass, "BtnSetPass", {382, 416, 150, 28});
    placedButton(page[2], m.BtnUvozOperatera, "BtnUvozOperatera", {538, 416, 190, 28});

    grid(m.DBGridStolovi, "DBGridStolovi", {8, 8, 720, 400}, page[3]);
    navigator(m.NavigatorStolovi, "NavigatorStolovi", {8, 418}, page[3]);
    placedButton(page[3], m.BtnUvozStolova, "BtnUvozStolova", {520, 416, 200, 28});

    auto* stope = new QGroupBox(QStringLiteral("Poreske stope"), page[4]);
    stope->setGeometry(8, 4, 250, 470);
    // Positions from here on count from the corner of the group box, because it is the parent, not
    // the page.
    grid(m.DBGridStope, "DBGridStope", {8, 22, 234, 360}, stope);
    placedButton(stope, m.BtnPorezRead, "BtnPorezRead", {8, 392, 234, 28});
    placedButton(stope, m.BtnDefault, "BtnDefault", {8, 426, 234, 28});
    auto* grupe = new QGroupBox(QStringLiteral("Grupe"), page[4]);
    grupe->setGeometry(266, 4, 464, 470);
    grid(m.DBGridGrupa, "DBGridGrupa", {8, 22, 448, 360}, grupe);
    navigator(m.NavigatorGrupe, "NavigatorGrupe", {8, 392}, grupe);
    placedButton(grupe, m.BtnUvozGrupa, "BtnUvozGrupa", {256, 392, 200, 28});
}

void SifarniciWindow::reject() { model_.zatvori(); }

bool SifarniciWindow::eventFilter(QObject* watched, QEvent* e)
{
    // Consumed keys stop here; other events of the search box go on to it unchanged.
    if (watched == trazi_
        && searchBoxKey(e, [this](bool down) { model_.EdtTraziPartnerKeyDown(down); }, [this] { model_.izaberi(); }))
        return true;
    return QDialog::eventFilter(watched, e);
}

} // namespace kasomir
