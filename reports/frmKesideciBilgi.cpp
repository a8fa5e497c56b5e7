#include "reports/frmKesideciBilgi.h"

#include "core/Genel.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Liste.h"
#include "platform/Turkish.h"
#include "reports/RaporOrtak.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

std::vector<ui::GridColumn> kolonlar()
{
    std::vector<ui::GridColumn> k{Kolon("Bulunacak", "Müşteri", 1920), Kolon("SozlesmeNo", "Söz.No", 915)};
    BelgeKolonlari(k, false);
    k.push_back(Kolon("Vadesi", "Vadesi", 1200, "dd.MM.yyyy"));
    k.push_back(Kolon("Meblag", "Meblağ", 1500, "###,###,###,###,###", ui::GridAlign::Right));
    k.push_back(Kolon("Doviz", "Döviz", 615));
    return k;
}

QString jsonListe(const QStringList& l)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(l)).toJson(QJsonDocument::Compact));
}

// The chosen names, each once, with every other spelling of them in the book: a drawer
// matches a chosen name whatever its letter case (Turkish rules). The spellings of a name
// begin with the same first letters but for case, so the drawer index is read only over
// those beginnings.
QStringList Yazilislar(const QStringList& secilen)
{
    // Letters of a beginning: at most 16 beginnings a name; a long choice shares the few
    // beginnings of one letter.
    const int kHarf = secilen.size() > 256 ? 1 : 4;
    QSet<QString> adlar, baslar, katlanmis;
    for (const QString& ad : secilen) {
        if (adlar.contains(ad))
            continue;
        adlar.insert(ad);
        katlanmis.insert(tr::fold(ad));
        QStringList bas{QString()};
        for (int i = 0; i < ad.size() && i < kHarf && !ad[i].isSurrogate(); ++i) {
            const QString c(ad[i]);
            QStringList harfler{c};
            for (const QString& h : {tr::upper(c), tr::lower(c)})
                if (h.size() == 1 && !harfler.contains(h) && tr::fold(h) == tr::fold(c))
                    harfler << h;
            QStringList uzun;
            for (const QString& b : bas)
                for (const QString& h : harfler)
                    uzun << b + h;
            bas = uzun;
        }
        if (!bas.first().isEmpty())   // an empty name has no other spelling
            for (const QString& b : bas)
                baslar.insert(b);
    }
    QStringList sonuc(adlar.begin(), adlar.end());
    if (baslar.isEmpty())
        return sonuc;
    // The drawers of those beginnings, each once (the index holds them side by side).
    const db::RecordsetPtr rs = db::Baglanti().query(
        QStringLiteral("SELECT DISTINCT k.Kesideci FROM json_each(?) b CROSS JOIN SozlesmeDetay k"
                       " WHERE k.Kesideci >= b.value AND k.Kesideci < b.value || char(1114111)"),
        {jsonListe(QStringList(baslar.begin(), baslar.end()))});
    for (long r = 0; r < rs->recordCount(); ++r) {
        const QString ad = rs->valueAt(r, 0).toString();
        if (!adlar.contains(ad) && katlanmis.contains(tr::fold(ad))) {
            adlar.insert(ad);
            sonuc << ad;
        }
    }
    return sonuc;
}

// Chosen entries (one a document) from which the report reads the book in due-date order.
constexpr int kCokSecim = 200000;

// The names of a whole list (`adlar`, one row a name) split by a choice: `ic` the names with
// an entry of any of their spellings chosen (`secilen`, a flag a row), `dis` the others. The
// list holds every spelling of its names, as its condition folds letter case by the same
// rules, so no spelling needs looking up.
void Ayir(const db::Recordset& adlar, const std::vector<char>& secilen, QStringList& ic, QStringList& dis)
{
    std::vector<QString> metin, kat;
    metin.reserve(secilen.size());
    kat.reserve(secilen.size());
    QSet<QString> secili;
    for (size_t r = 0; r < secilen.size(); ++r) {
        metin.push_back(adlar.valueAt(long(r), 0).toString());
        kat.push_back(tr::fold(metin.back()));
        if (secilen[r])
            secili.insert(kat.back());
    }
    for (size_t r = 0; r < secilen.size(); ++r)
        (secili.contains(kat[r]) ? ic : dis) << metin[r];
}

} // namespace

frmKesideciBilgi::frmKesideciBilgi(QWidget* parent) : QWidget(parent)
{
    kur();
}

frmKesideciBilgi::~frmKesideciBilgi()
{
    dGridDetay->setDataSource(nullptr);
}

void frmKesideciBilgi::kur()
{
    setObjectName(QStringLiteral("frmKesideciBilgi"));
    setWindowTitle(QStringLiteral("Keşideciye Göre Belgeler"));
    ArkaPlan(this, 192, 192, 192);

    Label1 = ui::named<QLabel>(this, "Label1", QStringLiteral("Keşideci:"));
    txtAranacak = ui::named<QLineEdit>(this, "txtAranacak");
    chkBas = ui::named<QCheckBox>(this, "chkBas", QStringLiteral("başlayan"));
    cmdDoldur = RaporDugmesi(this, "cmdDoldur", QStringLiteral("Listele"));
    lstKesideci = ui::named<ui::MultiList>(this, "lstKesideci");
    TarihKutulari(this, Label2, txtBastar, txtSonTar);
    cmdBilgiGoster = RaporDugmesi(this, "cmdBilgiGoster", QStringLiteral("Göster"));
    cmdExit = RaporDugmesi(this, "cmdExit", QStringLiteral("&Çıkış"));
    dGridDetay = ui::named<ui::DataGrid>(this, "dGridDetay");
    dGridDetay->setColumns(kolonlar());
    lblTutar[0] = ui::named<QLabel>(this, "lblTutar_0", QStringLiteral("Toplam Tutar:"));
    txtToplam = ToplamKutusu(this, "txtToplam");
    lblTutar[1] = ui::named<QLabel>(this, "lblTutar_1", QStringLiteral("Toplam Belge Sayısı:"));
    txtAdet = ToplamKutusu(this, "txtAdet");

    auto* ara = new QHBoxLayout;
    ara->addWidget(Label1);
    ara->addWidget(txtAranacak, 1);
    ara->addWidget(chkBas);
    ara->addWidget(cmdDoldur);
    QHBoxLayout* tarihler = TarihSatiri(Label2, txtBastar, txtSonTar);
    tarihler->addWidget(cmdBilgiGoster);
    tarihler->addWidget(cmdExit);
    auto* toplamlar = new QHBoxLayout;
    toplamlar->addStretch(1);
    toplamlar->addWidget(lblTutar[1]);
    toplamlar->addWidget(txtAdet);
    toplamlar->addSpacing(20);
    toplamlar->addWidget(lblTutar[0]);
    toplamlar->addWidget(txtToplam);
    auto* ana = new QVBoxLayout(this);
    ana->addLayout(ara);
    ana->addWidget(lstKesideci, 1);
    ana->addLayout(tarihler);
    ana->addWidget(dGridDetay, 2);
    ana->addLayout(toplamlar);

    SekmeSirasi({txtAranacak, chkBas, cmdDoldur, lstKesideci, txtBastar, txtSonTar, cmdBilgiGoster, cmdExit, dGridDetay});

    ui::setCausesValidation(cmdExit, false);
    connect(cmdDoldur, &QPushButton::clicked, this, [this] { cmdDoldur_Click(); });
    connect(cmdBilgiGoster, &QPushButton::clicked, this, [this] { Goster(0); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });
}

void frmKesideciBilgi::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (yuklendi_)
        return;
    yuklendi_ = true;
    FormOrtala(this, 7170, 10200);
    // A button fills with its button colour unless told to take the window's.
    chkBas->setBackgroundRole(QPalette::Window);
    chkBas->setAutoFillBackground(true);
    chkBas->setPalette(palette());
    txtAranacak->setFocus();
}

void frmKesideciBilgi::cmdDoldur_Click()
{
    lstKesideci->clear();
    // The operator's % and _ keep their meaning; the text is bound, and the comparison
    // folds letter case by Turkish rules.
    const QString desen = (chkBas->isChecked() ? QString() : QStringLiteral("%")) + txtAranacak->text()
                          + QStringLiteral("%");
    // Nothing typed matches every drawer there is, without a comparison per document.
    listeKosul_ = txtAranacak->text().isEmpty() ? QStringLiteral("Kesideci IS NOT NULL")
                                                : QStringLiteral("Kesideci LIKE ?");
    listeDegerler_ = txtAranacak->text().isEmpty() ? QVariantList{} : QVariantList{desen};
    db::RecordsetPtr rs;
    try {
        // The entries come in the background; the list shows them as they come.
        // A name once with the number of its entries: the list's texts in the order the index
        // gives them, a document an entry, without a row each.
        rs = db::Baglanti().queryInBackground(QStringLiteral("SELECT Kesideci, count(*) FROM SozlesmeDetay WHERE ")
                                                  + listeKosul_ + QStringLiteral(" GROUP BY Kesideci"),
                                              listeDegerler_);
    } catch (const db::Error& e) {
        listeKosul_.clear();
        RaporHatasi(e);
        return;
    }
    lstKesideci->fill(rs, 0, 1);
}

void frmKesideciBilgi::bosalt()
{
    izle_.clear();
    dGridDetay->setDataSource(nullptr);
    rs_.reset();
    txtToplam->clear();
    txtAdet->clear();
}

void frmKesideciBilgi::Goster(int)
{
    auto secilmedi = [this] {
        ui::MsgBox(QStringLiteral("İlk olarak Keşideci Seçmelisiniz"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("UYARI"));
        txtAranacak->setFocus();
    };
    if (lstKesideci->count() == 0) {
        secilmedi();
        return;
    }
    QString kosul;
    QVariantList degerler;
    TarihAraligiEkle(QStringLiteral("d.Odenmesi"), txtBastar, txtSonTar, kosul, degerler);
    bosalt();
    // A choice of most of the book is read in due-date order from its index, sorted only
    // within each day, so the first rows come at once instead of after a sort of every
    // document. The documents are looked up by drawer in name order and kept in that order
    // within a day, which the day's sort by name and key gives again. A date range changes
    // nothing of it: looking up most of the book's documents by name, then testing their
    // dates, costs as much as reading the book in due-date order.
    const bool cogu = lstKesideci->selectedCount() >= kCokSecim;
    // The whole list in: each of its names once, so the choice is told by its names, or
    // by the fewer left out of the list's own condition, without a look-up of spellings.
    const db::RecordsetPtr& liste = lstKesideci->listModel()->source();
    const bool tam = liste && liste->filled() && liste->fillError().isEmpty() && !listeKosul_.isEmpty();
    QString secim;
    QVariantList secimDegerleri;
    try {
        QStringList ic, dis;
        if (tam)
            Ayir(*liste, lstKesideci->chosenSourceRows(), ic, dis);
        else   // the list still coming: the chosen names' spellings are looked up
            ic = Yazilislar(lstKesideci->selectedDistinctTexts());
        if (ic.isEmpty()) {
            secilmedi();
            return;
        }
        if (tam && cogu && dis.size() < ic.size()) {
            secim = QStringLiteral("d.") + listeKosul_
                    + QStringLiteral(" AND d.Kesideci NOT IN (SELECT value FROM json_each(?))");
            secimDegerleri = listeDegerler_;
            secimDegerleri << jsonListe(dis);
        } else {
            // The names in every spelling, each once, as one bound list: any number fits.
            secim = QStringLiteral("d.Kesideci IN (SELECT value FROM json_each(?))");
            secimDegerleri << jsonListe(ic);
        }
    } catch (const db::Error& e) {
        RaporHatasi(e);
        return;
    }
    degerler = secimDegerleri + degerler;
    // Each document with its own contract (by key), so a contract number used twice never
    // lists a document twice.
    const QString sql = QStringLiteral(
        "SELECT q.Bulunacak, d.SozlesmeSeri || '-' || d.SozlesmeNo AS SozlesmeNo, d.Tip, d.Kesideci,"
        " d.Banka, d.Sube, d.HesapNo, d.CekNo, d.Vadesi, d.Gun, d.Meblag, d.Doviz,"
        " d.Karsilik, d.Odenmesi, d.SozlesmeSeri, d.MeblagTL"
        " FROM SozlesmeDetay d%2"
        " JOIN Sozlesme s ON s.SozlesmeID = d.SozlesmeID"
        " JOIN MusteriQry q ON q.MusteriNo = s.MusteriNo"
        " WHERE %4%1"
        " ORDER BY d.Vadesi%3")
                            .arg(kosul, cogu ? QStringLiteral(" INDEXED BY SozlesmeDetay_Vadesi") : QString(),
                                 cogu ? QStringLiteral(", d.Kesideci, d.rowid") : QString(), secim);
    try {
        rs_ = db::Baglanti().queryInBackground(sql, degerler);
    } catch (const db::Error& e) {
        RaporHatasi(e);
        return;
    }
    ToplamlariIzle(izle_, rs_, QStringLiteral("Meblag"), txtToplam, txtAdet);
    dGridDetay->setDataSource(rs_);
    Gorunum(true);
}

void frmKesideciBilgi::Gorunum(bool gorunur)
{
    for (QWidget* w : std::initializer_list<QWidget*>{dGridDetay, txtToplam, lblTutar[0], lblTutar[1], txtAdet})
        w->setVisible(gorunur);
}
