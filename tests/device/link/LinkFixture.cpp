#include "LinkFixture.h"

namespace kasomir::test {

void FakeDialogService::showModal(ModalModel& model)
{
    model.onShow();
    Shown s;
    s.window = model.windowName();
    if (auto* d = qobject_cast<TDialog*>(&model)) {
        s.naslov = d->Naslov.caption();
        s.tekst = d->tekst.text();
        s.errorMode = d->errorMode;
        s.infoMode = d->infoMode;
        s.stopVisible = d->BtnErrStop.visible();
    } else if (auto* m = qobject_cast<TDialogMain*>(&model)) {
        s.naslov = m->Naslov.caption();
        s.tekst = m->tekst.text();
    }
    shown.append(s);
    if (script.empty()) {
        ADD_FAILURE() << "unexpected " << s.window.toStdString() << ": " << s.tekst.toStdString();
        return;
    }
    auto answer = std::move(script.front());
    script.pop_front();
    model.setShowing(true);
    answer(model);
    model.setShowing(false);
}

void FakeReplies::handle(const QString& entry)
{
    ++calls;
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    if (link_.binaryReplyComplete() || link_.textReplyComplete()) {
        taken.append({entry, QByteArray(reinterpret_cast<const char*>(link_.rxFrame.data()), link_.rxCount)});
        link_.TimerKasa.setEnabled(false);
        link_.awaitingReply = 0;
        link_.emptyRx();
        if (whileHandling)
            whileHandling();
    }
    --depth;
}

LinkTest::LinkTest()
{
    linkPtr = &link;
    link.clockSetter = [](const QDateTime&) { ADD_FAILURE() << "the computer clock must not be set in tests"; };
    link.attachComPort(&com);
    link.attachClient(&tcp);
    link.windows = windows.all();
    link.replies = &replies;
    link.FabrickiBroj = QStringLiteral("123456");
    link.frameSequence = 0x21;
}

QList<QByteArray> LinkTest::frames(const MemoryTransport& t)
{
    QList<QByteArray> out;
    for (const auto& w : t.written)
        out.append(w.bytes);
    return out;
}

QList<std::int64_t> LinkTest::times(const MemoryTransport& t)
{
    QList<std::int64_t> out;
    for (const auto& w : t.written)
        out.append(w.atMs);
    return out;
}

std::function<void(ModalModel&)> LinkTest::choose(Button TDialog::*button)
{
    return [button](ModalModel& m) { (static_cast<TDialog&>(m).*button).click(); };
}

} // namespace kasomir::test
