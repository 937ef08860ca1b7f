#pragma once

#include "backoffice/DBNavigator.h"
#include "data/DBGrid.h"

#include <QWidget>

namespace kasomir {

// The navigator's buttons in a row: first, prior, next, last, insert and delete; the last two
// only while the navigator offers them.
class DBNavigatorView : public QWidget {
    Q_OBJECT
public:
    DBNavigatorView(DBNavigator& navigator, QWidget* parent);
};

} // namespace kasomir
