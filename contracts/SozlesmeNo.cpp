/*
 * Finds contracts by number and series, and moves a pair to a new one in contracts, documents and
 * invoices. Every series comparison goes through trfold and rtrim on both sides, because the
 * tables store the same series with and without padding. SozlesmeNoDegistir checks the old and the
 * new pair first and opens its transaction only when both checks pass.
 */
#include "contracts/SozlesmeNo.h"

#include "core/Genel.h"
#include "platform/Format.h"

std::optional<qint32> SozlesmeNumarasi(const QString& metin)
{
    bool ok = false;
    // toInt also fails on a number beyond 32 bits, so that too gives nullopt.
    const qint32 n = metin.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return n;
}

// The recursion starts at the smallest series and steps to the next greater one; after the last,
// MIN gives NULL, which ends it and is filtered out. The text holds exactly one "?", so the caller
// binds the series at the place where the condition stands.
QString SeriKosulu(const QString& tablo)
{
    // The table's few distinct series, one index seek each, then the match among them.
    return QStringLiteral("SozlesmeSeri IN (WITH RECURSIVE s(x) AS (SELECT MIN(SozlesmeSeri) FROM %1 "
                          "UNION ALL SELECT (SELECT MIN(SozlesmeSeri) FROM %1 WHERE SozlesmeSeri > s.x) FROM s "
                          "WHERE s.x IS NOT NULL) "
                          "SELECT x FROM s WHERE x IS NOT NULL AND trfold(rtrim(x)) = trfold(rtrim(?)))")
        .arg(tablo);
}

std::vector<BulunanSozlesme> SozlesmeAra(db::Connection& c, const QString& seri, qint32 no)
{
    QString sql = QStringLiteral("SELECT SozlesmeID, SozlesmeNo, Tarih FROM Sozlesme WHERE SozlesmeNo = ?");
    QVariantList p{no};
    if (!seri.isEmpty()) {
        sql += QStringLiteral(" AND trfold(rtrim(SozlesmeSeri)) = trfold(rtrim(?))");
        p << seri;
    }
    std::vector<BulunanSozlesme> v;
    const auto rs = c.query(sql, p);
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        v.push_back({rs->value(0).toLongLong(), qint32(rs->value(1).toLongLong()), ui::isoDate(rs->value(2))});
    return v;
}

namespace {
bool varMi(db::Connection& c, const QString& seri, qint32 no)
{
    return c.query(QStringLiteral("SELECT 1 FROM Sozlesme WHERE SozlesmeNo = ? AND ") + SeriKosulu("Sozlesme")
                       + QStringLiteral(" LIMIT 1"),
                   {no, seri})
               ->recordCount()
           > 0;
}
}

NoDegisSonucu SozlesmeNoDegistir(db::Connection& c, const QString& eskiSeri, qint32 eskiNo, const QString& yeniSeri,
                                 qint32 yeniNo)
{
    if (!varMi(c, eskiSeri, eskiNo))
        return NoDegisSonucu::EskiYok;
    // The folded comparison applies here too: a new pair that differs from the old one only in
    // letter case or trailing blanks counts as taken.
    if (varMi(c, yeniSeri, yeniNo))
        return NoDegisSonucu::YeniKullanimda;
    QString baslik = yeniSeri;
    while (baslik.endsWith(u' '))
        baslik.chop(1);
    // The header row gets the series without trailing blanks, the other two tables the
    // two-character form: "A" and "A ".
    const QString kopya = SabitUzunluk(baslik, 2);
    db::Transaction t(c);
    const std::pair<const char*, const QString*> tablolar[] = {
        {"Sozlesme", &baslik}, {"SozlesmeDetay", &kopya}, {"Fatura", &kopya}};
    // The values are bound in the order of the statement: new series, new number, old number, and
    // the old series last, because SeriKosulu closes the WHERE.
    for (const auto& [tablo, seri] : tablolar)
        c.exec(QStringLiteral("UPDATE %1 SET SozlesmeSeri = ?, SozlesmeNo = ? WHERE SozlesmeNo = ? AND ")
                       .arg(QLatin1String(tablo))
                   + SeriKosulu(QLatin1String(tablo)),
               {*seri, yeniNo, eskiNo, eskiSeri});
    t.commit();
    return NoDegisSonucu::Tamam;
}
