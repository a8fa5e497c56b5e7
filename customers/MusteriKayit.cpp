/*
 * Turns the typed customer number into a checked value, and reads, saves and deletes customers
 * through the passed connection. A save builds a duplicate key from the names, looks for its
 * holder, and writes inside one transaction. Refusals come back as status values rather than
 * exceptions, so the caller picks the message. The in-memory register depends on the number order
 * set by its query.
 */
#include "customers/MusteriKayit.h"

#include "core/Genel.h"
#include "core/Sema.h"
#include "platform/Database.h"
#include "platform/Turkish.h"

#include <algorithm>
#include <limits>

// Classifies by the leading number first, then by the whole text. " 12 " gives 12 and "007" gives
// 7; "", "abc", "000" and "0,5" are SayiDegil; "12a", "-5", "+5" and "2147483648" are Aralik.
MusteriNoSonuc MusteriNoCoz(const QString& metin)
{
    const QString s = metin.trimmed();
    // The leading number, as the box always read it: optional sign, then digits.
    int i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    const int basla = i;
    bool sifirDisi = false;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
        if (s[i] != u'0')
            sifirDisi = true;
        ++i;
    }
    if (i == basla || !sifirDisi)
        return {MusteriNoDurum::SayiDegil, 0};
    // Reading s[0] needs no length check here: at least one digit was found, so the text is not
    // empty.
    if (i != s.size() || s[0] == u'-' || s[0] == u'+')
        return {MusteriNoDurum::Aralik, 0};
    bool ok = false;
    const qlonglong n = s.toLongLong(&ok);
    // ok is false when the digits overflow even 64 bits, so very long numbers are also reported as
    // Aralik.
    if (!ok || n < 1 || n > std::numeric_limits<qint32>::max())
        return {MusteriNoDurum::Aralik, 0};
    return {MusteriNoDurum::Gecerli, static_cast<qint32>(n)};
}

QString MusteriNoMesaji(MusteriNoDurum durum)
{
    switch (durum) {
    case MusteriNoDurum::Gecerli:
        return {};
    case MusteriNoDurum::SayiDegil:
        return QStringLiteral("Müşteri Numarası Sayı Olmalı");
    case MusteriNoDurum::Aralik:
        break;
    }
    return QStringLiteral("Müşteri Numarası 1 ile 2147483647 arasında bir tam sayı olmalı");
}

QString MusteriNoBaslik() { return QStringLiteral("Nümerik Değer Hatası"); }

QString ListeAdi(const QString& hukukiDurum, const QString& adi, const QString& soyadi)
{
    if (hukukiDurum == QLatin1String("1"))
        return adi + u' ' + soyadi;
    return soyadi + u' ' + adi;
}

// Binary search, so it relies on no being ascending. lower_bound stops at the first number not
// below the wanted one: with 3, 7, 9 a search for 8 stops at 9, and the equality test turns that
// into -1.
long MusteriDefteri::bul(qint32 musteriNo) const
{
    const auto it = std::lower_bound(no.begin(), no.end(), musteriNo);
    return it != no.end() && *it == musteriNo ? long(it - no.begin()) : -1;
}

MusteriDefteri MusteriDefteriOku(db::Connection& c)
{
    // MusteriQry's display name is the lists' name by the rule of ListeAdi, kept by the
    // database beside the customer, so the whole register is one narrow read.
    const db::RecordsetPtr rs =
        c.query(QStringLiteral("SELECT MusteriNo, Bulunacak FROM MusteriQry ORDER BY MusteriNo"));
    // Both vectors grow together, so one index serves number and name, and the query's ORDER BY
    // supplies the ascending order that bul needs.
    MusteriDefteri d;
    const long n = rs->recordCount();
    d.no.reserve(size_t(n));
    d.ad.reserve(size_t(n));
    for (long r = 0; r < n; ++r) {
        d.no.push_back(static_cast<qint32>(rs->valueAt(r, 0).toLongLong()));
        d.ad.push_back(rs->valueAt(r, 1).toString());
    }
    return d;
}

std::optional<qint32> AranacakSahibi(db::Connection& c, const QString& anahtar,
                                     std::optional<qint32> tercih)
{
    // Through the index of the folded key when it finds every namesake; a key of other
    // letters is compared row by row.
    const bool dizin = AranacakDizindeAranir(anahtar);
    QString sql = QStringLiteral("SELECT MusteriNo FROM Musteri WHERE ");
    QVariantList p;
    // The index condition only narrows the rows; the collated comparison added after it still
    // decides. Values are appended in the order of their question marks: folded key, key,
    // preferred number.
    if (dizin) {
        sql += AranacakDizinIfadesi() + QStringLiteral(" = ? AND ");
        p << tr::fold(anahtar);
    }
    sql += QStringLiteral("Aranacak = ? COLLATE TR_NOCASE ORDER BY ");
    p << anahtar;
    // The comparison yields 1 for the preferred customer, so descending order puts him first;
    // otherwise the lowest number wins. With holders 3 and 8, preferring 8 returns 8, and no
    // preference returns 3.
    if (tercih) {
        sql += QStringLiteral("(MusteriNo = ?) DESC, ");
        p << qlonglong(*tercih);
    }
    sql += QStringLiteral("MusteriNo LIMIT 1");
    const db::RecordsetPtr rs = c.query(sql, p);
    if (rs->eof())
        return std::nullopt;
    return static_cast<qint32>(rs->value(0).toLongLong());
}

namespace {

// The order must match the column list of kEkle, and the update relies on the number being first
// and the key last.
QVariantList degerler(const MusteriKaydi& k, const QString& anahtar)
{
    return {qlonglong(k.MusteriNo), k.VergiKimlikNo, k.Soyadi, k.Adi, k.BabaAdi, k.Adres, k.Ilce,
            k.PostaKod, k.IlKod, k.Il_Ad, k.UlkeKod, k.TCKimlikNo, k.Uyruk, k.VekilDurum,
            k.VekilVergiKimlik, k.VekilSoyadi, k.VekilAdi, k.VergiDairesi, k.HukukiDurum, anahtar};
}

const QString kEkle = QStringLiteral(
    "INSERT INTO Musteri (MusteriNo, VergiKimlikNo, Soyadi, Adi, BabaAdi, Adres, Ilce, PostaKod, "
    "IlKod, Il_Ad, UlkeKod, TCKimlikNo, Uyruk, VekilDurum, VekilVergiKimlik, VekilSoyadi, VekilAdi, "
    "VergiDairesi, HukukiDurum, Aranacak) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");

} // namespace

// The duplicate search and the write share one transaction, and both refusals return before
// anything is written. The name key is tested before the number, so a new customer clashing on
// both is reported as CiftAranacak.
KayitSonucu MusteriKaydet(db::Connection& c, const MusteriKaydi& k, bool yeni)
{
    const QString anahtar = AranacakOlustur(k.Soyadi, k.Adi, k.BabaAdi);
    db::Transaction t(c);
    // A changed customer prefers himself as holder. If 3 and 8 already share a key, saving 8 finds
    // 8 and goes through instead of being refused because of 3.
    const auto sahip = AranacakSahibi(c, anahtar, yeni ? std::nullopt : std::optional<qint32>(k.MusteriNo));
    if (yeni) {
        if (sahip)
            return {KayitDurum::CiftAranacak, *sahip};
        if (!c.query(QStringLiteral("SELECT 1 FROM Musteri WHERE MusteriNo = ?"), {qlonglong(k.MusteriNo)})->eof())
            return {KayitDurum::CiftNumara, 0};
        c.exec(kEkle, degerler(k, anahtar));
        t.commit();
        return {KayitDurum::Eklendi, 0};
    }
    if (sahip && *sahip != k.MusteriNo)
        return {KayitDurum::CiftAranacak, *sahip};
    // The update takes the same values with the number moved from the front to the end, where the
    // WHERE clause binds it.
    QVariantList v = degerler(k, anahtar);
    v.removeFirst();
    v.append(qlonglong(k.MusteriNo));
    const long long n = c.exec(QStringLiteral(
        "UPDATE Musteri SET VergiKimlikNo = ?, Soyadi = ?, Adi = ?, BabaAdi = ?, Adres = ?, Ilce = ?, "
        "PostaKod = ?, IlKod = ?, Il_Ad = ?, UlkeKod = ?, TCKimlikNo = ?, Uyruk = ?, VekilDurum = ?, "
        "VekilVergiKimlik = ?, VekilSoyadi = ?, VekilAdi = ?, VergiDairesi = ?, HukukiDurum = ?, "
        "Aranacak = ? WHERE MusteriNo = ?"), v);
    if (n == 0)   // the row went away meanwhile: store it again under its number
        c.exec(kEkle, degerler(k, anahtar));
    t.commit();
    return {KayitDurum::Degisti, 0};
}

long long SozlesmeSayisi(db::Connection& c, qint32 musteriNo)
{
    // COUNT returns one row even when nothing matches, so the value is read without an eof test.
    auto rs = c.query(QStringLiteral("SELECT COUNT(*) FROM Sozlesme WHERE MusteriNo = ?"), {qlonglong(musteriNo)});
    return rs->value(0).toLongLong();
}

void MusteriSil(db::Connection& c, qint32 musteriNo)
{
    c.exec(QStringLiteral("DELETE FROM Musteri WHERE MusteriNo = ?"), {qlonglong(musteriNo)});
}

qlonglong SonrakiMusteriNo(db::Connection& c)
{
    auto rs = c.query(QStringLiteral("SELECT MAX(MusteriNo) FROM Musteri"));
    // MAX over an empty table still returns a row, holding Null, so the eof test alone would not
    // catch that case.
    if (rs->eof() || rs->isNull(rs->fieldName(0)))
        return 1;
    // The sum is 64-bit: after 2147483647 it gives 2147483648, which MusteriNoCoz would refuse,
    // rather than wrapping to a negative number.
    return rs->value(0).toLongLong() + 1;
}
