#pragma once

#include "frontoffice/rastavljanje/DelimicniRacun.h"

#include <QDialog>

#include <optional>

class QKeyEvent;
class QTableWidget;

namespace kasomir {

// What the two partial-bill windows share: the payment panel on the right, the entry and the
// status line below, the keys of the entry handed to the model before any control sees them
// (but Enter on a list or button the user tabbed to stays with it), and closing only when the
// model lets it.
class DelimicniWindow : public QDialog {
    Q_OBJECT
public:
    DelimicniWindow(DelimicniRacun& model, const QString& caption, QWidget* owner);
    void done(int result) override;

    static std::optional<RastavljanjeKey> rastavljanjeKey(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A list of lines with the titles "Key" and " KOL  ARTIKAL", reached by Tab.
    QTableWidget* lista(KeyValueList& model, const char* name, QRect where);
    // Installs the key filter on every child; the windows call it once their controls exist.
    void keysToModel();

private:
    DelimicniRacun& model_;
};

} // namespace kasomir
