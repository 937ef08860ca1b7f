#pragma once

#include "dialogs/DialogService.h"

namespace kasomir::bench {

// The dialog service of the benchmarks: it shows nothing, answers every question "no" and
// cancels every file dialog.
class SilentDialogs : public DialogService {
public:
    void showModal(ModalModel&) override {}
    void message(const QString&) override {}
    void error(const QString&) override {}
    void information(const QString&, const QString&) override {}
    bool question(const QString&, const QString&) override { return false; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString existingFolder(const QString&, const QString&) override { return {}; }
    void beep() override {}
};

} // namespace kasomir::bench
