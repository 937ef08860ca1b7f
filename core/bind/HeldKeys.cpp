#include "core/bind/HeldKeys.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <memory>

namespace kasomir {

namespace {

class HeldKeys : public QObject {
public:
    explicit HeldKeys(QWidget* entry) : QObject(entry), entry_(entry)
    {
        QWidget* window = entry->window();
        window->installEventFilter(this);
        for (QWidget* child : window->findChildren<QWidget*>())
            child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == blocker_ && event->type() == QEvent::Hide) {
            blocker_->removeEventFilter(this);
            blocker_ = nullptr;
            QMetaObject::invokeMethod(this, &HeldKeys::replay, Qt::QueuedConnection);
            return false;
        }
        if (watched == entry_ && event->type() == QEvent::EnabledChange && entry_->isEnabled() && !held_.empty())
            QMetaObject::invokeMethod(this, &HeldKeys::replay, Qt::QueuedConnection);
        if (replaying_ || !isKey(event) || (entry_->isEnabled() && held_.empty()))
            return false;
        // A shortcut must not take a held key either: the key comes as a key press.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        // The release of a key whose press was taken before the entry was disabled has
        // nothing to follow; a release after a held press is held with it.
        if (event->type() == QEvent::KeyRelease && held_.empty())
            return true;
        held_.emplace_back(static_cast<QKeyEvent*>(event->clone()));
        return true;
    }

private:
    static bool isKey(const QEvent* e)
    {
        return e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease
            || e->type() == QEvent::ShortcutOverride;
    }

    // Another window that holds the user (a question about the step the entry waited for)
    // keeps the keys until it closes: they belong to what comes after its answer.
    bool heldByAnotherWindow()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == entry_->window())
            return false;
        if (blocker_ != modal) {
            if (blocker_)
                blocker_->removeEventFilter(this);
            blocker_ = modal;
            modal->installEventFilter(this);
        }
        return true;
    }

    void replay()
    {
        const QPointer<QWidget> entry(entry_);
        if (entry && heldByAnotherWindow())
            return;
        while (entry && entry->isEnabled() && !held_.empty()) {
            const std::unique_ptr<QKeyEvent> key = std::move(held_.front());
            held_.pop_front();
            replaying_ = true;
            QCoreApplication::sendEvent(entry, key.get());
            replaying_ = false;
        }
    }

    QWidget* entry_;
    QPointer<QWidget> blocker_;
    std::deque<std::unique_ptr<QKeyEvent>> held_;
    bool replaying_ = false;
};

} // namespace

void holdKeysWhileDisabled(QWidget* entry) { new HeldKeys(entry); }

} // namespace kasomir
