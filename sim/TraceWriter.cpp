#include "sim/TraceWriter.h"

#include <QFileDevice>

namespace kasomir {

void TraceWriter::write(TraceDirection direction, const QByteArray& bytes, const QString& name)
{
    const QString line = QStringLiteral("%1 %2 %3  %4\n")
                             .arg(scheduler_.currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                                  direction == TraceDirection::In ? QStringLiteral("->") : QStringLiteral("<-"),
                                  QString::fromLatin1(bytes.toHex(' ').toUpper()), name);
    out_.write(line.toUtf8());
    if (auto* file = qobject_cast<QFileDevice*>(&out_))
        file->flush(); // a trace read while the simulator runs is complete to the last frame
}

} // namespace kasomir
