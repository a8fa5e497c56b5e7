/*
 * Turns error numbers and Qt's file error kinds into Turkish sentences for the user. dosyaHatasi()
 * passes a nonzero number on to sistemHatasi() and falls back on the Qt kind when the number is 0.
 * Neither function reads errno itself, so the caller has to save it before another call overwrites
 * it.
 */
#include "platform/Hata.h"

#include <cerrno>
#include <cstring>

namespace ui {

QString sistemHatasi(int e)
{
    switch (e) {
    // Zero is no error number; the system's own text for it would speak of success.
    case 0: return QStringLiteral("Bilinmeyen hata");
    case ENOENT: return QStringLiteral("Dosya ya da klasör bulunamadı");
    case ENOTDIR: return QStringLiteral("Yolun bir parçası klasör değil");
    case EACCES:
    case EPERM: return QStringLiteral("Yazma izni yok");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("Diskte yer kalmadı");
    case EFBIG: return QStringLiteral("Dosya çok büyük");
    case EROFS: return QStringLiteral("Salt okunur dosya sistemi");
    case EIO: return QStringLiteral("Giriş/çıkış hatası");
    case EISDIR: return QStringLiteral("Bu ad bir klasörün");
    case EXDEV: return QStringLiteral("Dosyalar ayrı disklerde");
    case ENAMETOOLONG: return QStringLiteral("Dosya adı çok uzun");
    case ELOOP: return QStringLiteral("Bağlantılar bir döngü oluşturuyor");
    case EEXIST: return QStringLiteral("Bu adda bir dosya zaten var");
    case ETXTBSY:
    case EBUSY: return QStringLiteral("Dosya ya da aygıt meşgul");
    case ENXIO:
    case ENODEV: return QStringLiteral("Aygıt bağlı değil");
    case EMFILE:
    case ENFILE: return QStringLiteral("Açık dosya sayısı sınırda");
    case ENOMEM: return QStringLiteral("Bellek yetmedi");
    // On Linux EWOULDBLOCK has the same value as EAGAIN, so a separate case for it would not
    // compile there.
    case EAGAIN: return QStringLiteral("Aygıt şu an yazmaya hazır değil");
    case EPIPE: return QStringLiteral("Karşı taraf okumayı bıraktı");
    case EINVAL: return QStringLiteral("Bu dosyaya bu biçimde yazılamaz");
    case ETIMEDOUT: return QStringLiteral("Zaman aşımı");
    case ECONNREFUSED: return QStringLiteral("Bağlantı reddedildi");
    default:
        // Number 4 on Linux (EINTR) gives "Sistem hatası 4 (...)" with the system's text in the
        // brackets. The number is put in first because digits cannot contain a place marker that
        // the second arg() would replace.
        return QStringLiteral("Sistem hatası %1 (%2)").arg(e).arg(QString::fromLocal8Bit(std::strerror(e)));
    }
}

QString dosyaHatasi(QFileDevice::FileError tur, int e)
{
    // The number is the more exact of the two: a WriteError with ENOSPC says that the disk is
    // full, not merely that writing failed. It wins even when the kind is NoError.
    if (e != 0)
        return sistemHatasi(e);
    switch (tur) {
    // With no number and no error the text is empty, so a caller can test for that.
    case QFileDevice::NoError: return QString();
    case QFileDevice::ReadError: return QStringLiteral("Dosya okunamadı");
    case QFileDevice::WriteError: return QStringLiteral("Dosyaya yazılamadı");
    case QFileDevice::FatalError: return QStringLiteral("Dosyada onarılamaz bir hata");
    case QFileDevice::ResourceError: return QStringLiteral("Diskte yer ya da sistemde kaynak kalmadı");
    case QFileDevice::OpenError: return QStringLiteral("Dosya açılamadı");
    case QFileDevice::AbortError: return QStringLiteral("İşlem yarıda bırakıldı");
    case QFileDevice::TimeOutError: return QStringLiteral("Zaman aşımı");
    case QFileDevice::RemoveError: return QStringLiteral("Dosya silinemedi");
    case QFileDevice::RenameError: return QStringLiteral("Dosyanın adı değiştirilemedi");
    case QFileDevice::PositionError: return QStringLiteral("Dosyada yer değiştirilemedi");
    case QFileDevice::ResizeError: return QStringLiteral("Dosyanın boyu değiştirilemedi");
    case QFileDevice::PermissionsError: return QStringLiteral("Dosyanın izinleri değiştirilemedi");
    case QFileDevice::CopyError: return QStringLiteral("Dosya kopyalanamadı");
    // Listed by name instead of a default label, so the compiler can warn when an enumerator has
    // no case.
    case QFileDevice::UnspecifiedError: break;
    }
    return QStringLiteral("Bilinmeyen dosya hatası");
}

}
