/*
 * Carries out the print command of the contract window, from the invoice check to the printer. The
 * two window functions pack the window's values into a request, and SozlesmeBas works from that
 * alone. It stores the amount in words and the day text, reads the print data afterwards, and
 * builds the whole output before prn::Yazdir gets it, so a refused check or a faulty layout row
 * prints nothing.
 */
#include "contracts/SozlesmeBaski.h"

#include "contracts/SozlesmeYazdir.h"
#include "contracts/frmSozles.h"
#include "core/Ayarlar.h"
#include "core/Genel.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"

namespace {

void hataGoster(const QString& metin, const QString& baslik)
{
    ui::MsgBox(metin, ui::Buttons::Ok, ui::Icon::Critical, baslik);
}

} // namespace

bool SozlesmeBas(const SozlesmeBaskiIstegi& istek, bool sabit)
{
    db::Connection& c = db::Baglanti();
    prn::Cikti cikti;
    try {
        QStringList alanlar;
        std::vector<QVariantList> fatura;
        c.fetch(QStringLiteral("SELECT BMVergisi, TahsilMasrafi FROM Fatura WHERE SozlesmeID = ?"),
                {istek.sozlesmeID}, alanlar, fatura);
        if (fatura.empty()) {
            hataGoster(QStringLiteral("Önce Fatura Bilgilerini Girmelisiniz !"), QStringLiteral("Hata"));
            return false;
        }

        // The amount in words: the net payout, less the invoice's tax and collection expense
        // when the contract shows them; an empty one deducts nothing.
        double tutar = istek.odenecekTutar;
        // Only the first invoice row counts. A payout of 1000 with tax 1.5 and expense 6 is
        // written out as 992.5.
        if (ProgramAyarlari.MasrafGoster)
            tutar -= fatura.front()[0].toDouble() + fatura.front()[1].toDouble();
        // Must come before SozlesmeBaskiOku, so that the print data is read with both values
        // already stored. No later step here takes the update back, not even Cancel at the printer
        // prompt.
        c.exec(QStringLiteral("UPDATE Sozlesme SET Yaziyla = ?, Gun = ? WHERE SozlesmeID = ?"),
               {YaziylaTutar(tutar), istek.gunYazisi, istek.sozlesmeID});

        // The fixed layout uses no definition rows, so they are read only for the other one.
        const SozlesmeBaskiVerisi v = SozlesmeBaskiOku(c, istek.sozlesmeID, !sabit);
        if (!v.bulundu()) {
            ui::MsgBox(QStringLiteral("Lütfen Sözleşme Bilgisini Kaydettikten Sonra Yazıcıya Gönderin"));
            return false;
        }
        const QVariant t = v.alan(QStringLiteral("Tutar"));
        if (t.isNull() || !(t.toDouble() > 0)) {
            hataGoster(QStringLiteral("Sözleşme tutarı hatalı, lütfen düzeltip tekrar deneyiniz!"),
                       QStringLiteral("HATA"));
            return false;
        }
        if (ui::MsgBox(QStringLiteral("Lütfen Yazıcı Seçiciyi SÖZLEŞME için Ayarlayınız !!"), ui::Buttons::OkCancel,
                       ui::Icon::None, QStringLiteral("YAZICI SEÇİMİ")) != ui::Answer::Ok)
            return false;

        if (sabit)
            cikti = SozlesmeSabitCiktisi(v);
        else
            cikti = SozlesmeCiktisi(v, {ProgramAyarlari.DetayBasBosluk, ProgramAyarlari.DetayToplamYaz});
    } catch (const db::Error& e) {
        hataGoster(QStringLiteral("Bir Hata Oldu, Lütfen Bilgileri Kontrol Edin\n") + e.description(),
                   QStringLiteral("Hata"));
        return false;
    } catch (const TanimHatasi& e) {
        hataGoster(QStringLiteral("Sözleşme tanımında hatalı satır, ID: ") + QString::number(e.ID),
                   QStringLiteral("HATA"));
        return false;
    }
    // Outside the try block: only errors in preparing the output become messages here.
    return prn::Yazdir(ProgramAyarlari.SozlesmeYazici, cikti, istek.bekle);
}

namespace {

SozlesmeBaskiIstegi istek(frmSozles* w)
{
    // The numbers and the day text are taken now, but the pause calls the window itself, so w must
    // live until printing has returned.
    return {w->AktifSozlesmeID, w->OdenecekTutar, w->GunYazisi, [w] { w->Bekle(2); }};
}

} // namespace

void SozlesmeYazdir(frmSozles* w) { SozlesmeBas(istek(w), false); }
void SozlesmeYazdirSabit(frmSozles* w) { SozlesmeBas(istek(w), true); }
