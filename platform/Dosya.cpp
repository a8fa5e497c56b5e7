#include "platform/Dosya.h"

#include <QSaveFile>

namespace dosya {

bool Yaz(const QString& path, const QByteArray& bytes, QString* reason)
{
    QSaveFile f(path);
    auto fail = [&](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(f.errorString());
    // Every byte is checked: QSaveFile can commit a truncated file without reporting it.
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 n = f.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            const QString why = f.errorString();
            f.cancelWriting();
            return fail(why);
        }
        done += n;
    }
    if (!f.commit())
        return fail(f.errorString());
    return true;
}

}
