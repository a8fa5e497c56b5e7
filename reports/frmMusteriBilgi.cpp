/*
 * Lists the documents of contracts for a chosen customer, or for all customers, and sums them up
 * while the rows arrive. Form_Load fills the name list once, on the first show. musteriSec turns
 * the state of the name box into a number kept in the hidden txtMusteriNo; Goster reads that
 * number, builds one query for the wanted mode and starts it in the background. The grid and the
 * watch izle_ share the result set in rs_, so a new listing first releases the last one. Entering
 * the name box hides the results again through Gorunum.
 */
#include "reports/frmMusteriBilgi.h"

#include "core/Genel.h"
#include "core/Yuvarlama.h"
#include "customers/MusteriKayit.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Liste.h"
#include "platform/Turkish.h"
#include "reports/RaporOrtak.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The narrow index is named for the planner only when the file has it: a file whose
// start-up upgrade could not make it (a full disk) still lists, only slower.
bool gunDiziniVar()
{
    // INDEXED BY makes SQLite refuse a statement whose index does not exist, so Goster asks here
    // before it names the index. A result at its end from the start means there is none.
    return !db::Baglanti()
                .query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = 'Sozlesme_Gun'"))
                ->eof();
}

std::vector<ui::GridColumn> kolonlar()
{
    using ui::GridAlign;
    std::vector<ui::GridColumn> k{Kolon("GirisNo", "GirisNo", 915, "", GridAlign::General, false),
                                  Kolon("SozlesmeNo", "SozlesmeNo", 915, "", GridAlign::General, false)};
    BelgeKolonlari(k, true);
    k.push_back(Kolon("Vadesi", "Vadesi", 1095, "dd.MM.yyyy"));
    // Filled from the alias Gun of the query in Goster, which can be a computed term instead of
    // the stored one.
    k.push_back(Kolon("Gun", "Gün", 495, "0"));
    k.push_back(Kolon("Meblag", "Meblağ", 1305, "###,###,###,###,###", GridAlign::Right));
    k.push_back(Kolon("Doviz", "Döviz", 495));
    return k;
}

} // namespace

frmMusteriBilgi::frmMusteriBilgi(QWidget* parent) : QWidget(parent)
{
    kur();
}

frmMusteriBilgi::~frmMusteriBilgi()
{
    // Members are destroyed before the QWidget base deletes its child widgets, so the grid lets go
    // of the result set while rs_ still exists.
    dGridDetay->setDataSource(nullptr);
}

void frmMusteriBilgi::kur()
{
    setObjectName(QStringLiteral("frmMusteriBilgi"));
    setWindowTitle(QStringLiteral("Müşteri Risk Durumu"));

    frmSearch = ui::named<QGroupBox>(this, "frmSearch", QStringLiteral("Müşteri"));
    Label1 = ui::named<QLabel>(frmSearch, "Label1", QStringLiteral("Soyad, Ad:"));
    cmbAd = ui::named<QComboBox>(frmSearch, "cmbAd");
    TarihKutulari(this, Label2, txtBastar, txtSonTar);
    cmdBilgiGoster = RaporDugmesi(this, "cmdBilgiGoster", QStringLiteral("Tüm Belgeleri Göster"));
    cmdRisk = RaporDugmesi(this, "cmdRisk", QStringLiteral("Risk Bilgisini Göster"));
    cmdKarsiliksiz = RaporDugmesi(this, "cmdKarsiliksiz", QStringLiteral("Karşılıksız Belgeleri Göster"));
    cmdOdenen = RaporDugmesi(this, "cmdOdenen", QStringLiteral("Ödenen Belgeleri Göster"));
    lblRaporTip = ui::named<QLabel>(this, "lblRaporTip");
    lblRaporTip->setAlignment(Qt::AlignCenter);
    QFont kalin = lblRaporTip->font();
    kalin.setBold(true);
    lblRaporTip->setFont(kalin);
    dGridDetay = ui::named<ui::DataGrid>(this, "dGridDetay");
    dGridDetay->setColumns(kolonlar());
    lblTutar[1] = ui::named<QLabel>(this, "lblTutar_1", QStringLiteral("Toplam Belge Sayısı:"));
    txtAdet = ToplamKutusu(this, "txtAdet");
    lblTutar[0] = ui::named<QLabel>(this, "lblTutar_0", QStringLiteral("Toplam Tutar:"));
    txtToplam = ToplamKutusu(this, "txtToplam");
    lblDetayDurum = ui::named<QLabel>(this, "lblDetayDurum");
    lblDetayDurum->setFont(kalin);
    cmdExit = RaporDugmesi(this, "cmdExit", QStringLiteral("&Çıkış"));
    // Holds the result of musteriSec and is not for typing: empty means that no choice has been
    // checked yet, "0" means every customer, and another value is the number of the chosen one.
    txtMusteriNo = ui::named<QLineEdit>(this, "txtMusteriNo");
    txtMusteriNo->hide();
    txtMusteriNo->setFocusPolicy(Qt::NoFocus);

    // The names in a model: tens of thousands of customers fill at once. No completer and
    // no insertion: a typed name counts only when chosen from the list.
    adlar_ = new ui::StringListModel(this);
    cmbAd->setEditable(true);
    cmbAd->setInsertPolicy(QComboBox::NoInsert);
    cmbAd->setCompleter(nullptr);
    cmbAd->setModel(adlar_);
    // With uniform sizes the view measures one entry instead of tens of thousands when the list
    // opens.
    if (auto* v = qobject_cast<QListView*>(cmbAd->view()))
        v->setUniformItemSizes(true);
    // The width comes from a fixed 30 characters, so the box does not have to measure every name
    // to find its size.
    cmbAd->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbAd->setMinimumContentsLength(30);
    // The list's own end-of-edit handling would pick the first entry of the typed text.
    QObject::disconnect(cmbAd->lineEdit(), SIGNAL(editingFinished()), cmbAd, nullptr);
    QObject::disconnect(cmbAd->lineEdit(), SIGNAL(returnPressed()), cmbAd, nullptr);

    auto* ara = new QHBoxLayout(frmSearch);
    ara->addWidget(Label1);
    ara->addWidget(cmbAd, 1);
    QHBoxLayout* tarihler = TarihSatiri(Label2, txtBastar, txtSonTar);
    auto* dugmeler = new QHBoxLayout;
    for (QPushButton* b : {cmdBilgiGoster, cmdRisk, cmdKarsiliksiz, cmdOdenen})
        dugmeler->addWidget(b);
    auto* toplamlar = new QHBoxLayout;
    toplamlar->addWidget(lblTutar[1]);
    toplamlar->addWidget(txtAdet);
    toplamlar->addStretch(1);
    toplamlar->addWidget(lblTutar[0]);
    toplamlar->addWidget(txtToplam);
    auto* alt = new QHBoxLayout;
    alt->addWidget(lblDetayDurum, 1);
    alt->addWidget(cmdExit);
    auto* ana = new QVBoxLayout(this);
    ana->addWidget(frmSearch);
    ana->addLayout(tarihler);
    ana->addLayout(dugmeler);
    ana->addWidget(lblRaporTip);
    ana->addWidget(dGridDetay, 1);
    ana->addLayout(toplamlar);
    ana->addLayout(alt);
    // Hiding the result area leaves its place empty: the other controls stay where they are.
    for (QWidget* w : std::initializer_list<QWidget*>{dGridDetay, lblRaporTip, txtToplam, lblTutar[0], lblTutar[1],
                                                     txtAdet, lblDetayDurum}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }

    SekmeSirasi({cmbAd, txtBastar, txtSonTar, cmdBilgiGoster, cmdRisk, cmdKarsiliksiz, cmdOdenen, cmdExit, dGridDetay});

    // The name is checked by musteriSec; cmdExit does not cause the check, so an unfinished name
    // does not stand in the way of closing.
    ui::setValidator(cmbAd, [this] { return musteriSec(); });
    ui::setCausesValidation(cmdExit, false);
    // A listing belongs to the name that was in the box when it ran, so it is hidden as soon as
    // the operator comes back to the name.
    ui::onFocusIn(cmbAd, [this] { Gorunum(false); });
    ui::onFocusIn(cmbAd->lineEdit(), [this] { Gorunum(false); });

    // Both signals come from the operator's own actions only. Text or index set by code does not
    // raise them, which is why Form_Load resets secili_ itself.
    connect(cmbAd, &QComboBox::activated, this, [this](int i) { secili_ = i; });
    connect(cmbAd->lineEdit(), &QLineEdit::textEdited, this, [this] { secili_ = -1; });
    connect(cmdBilgiGoster, &QPushButton::clicked, this, [this] { Goster(0); });
    connect(cmdRisk, &QPushButton::clicked, this, [this] { Goster(1); });
    connect(cmdKarsiliksiz, &QPushButton::clicked, this, [this] { Goster(2); });
    connect(cmdOdenen, &QPushButton::clicked, this, [this] { Goster(3); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });
}

void frmMusteriBilgi::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (yuklendi_)
        return;
    // Set before the load, so that a further show event finds it set and the names are read only
    // once.
    yuklendi_ = true;
    Form_Load();
}

void frmMusteriBilgi::Form_Load()
{
    PencereOrtala(this, 7165, 10200);
    txtMusteriNo->clear();
    ArkaPlan(this, 255, 192, 128);
    ArkaPlan(frmSearch, 255, 192, 128);

    // Every customer, in Turkish order; each entry's data is its number.
    MusteriDefteri d;
    // If the read fails, d keeps its empty lists: the window still opens, with no names to choose,
    // and an empty box still stands for every customer.
    try {
        d = MusteriDefteriOku(db::Baglanti());
    } catch (const db::Error& e) {
        RaporHatasi(e);
    }
    // sortOrder gives positions, not names, so that names and numbers can be put in the same
    // order. With the names Veli, Ali and the numbers 7, 9 the order is 1, 0, and the lists become
    // Ali, Veli and 9, 7.
    const std::vector<int> sira = tr::sortOrder(d.ad);
    std::vector<QString> adlar;
    std::vector<qint64> numaralar;
    adlar.reserve(sira.size());
    numaralar.reserve(sira.size());
    for (int i : sira) {
        adlar.push_back(std::move(d.ad[size_t(i)]));
        numaralar.push_back(d.no[size_t(i)]);
    }
    adlar_->fill(std::move(adlar), std::move(numaralar));
    cmbAd->setCurrentIndex(-1);
    cmbAd->clearEditText();
    secili_ = -1;
    Gorunum(false);
    cmbAd->setFocus();
}

// Returns true when txtMusteriNo has been set from the box, and false when the text is not a
// chosen entry; the message is then shown and the focus goes back to the box.
bool frmMusteriBilgi::musteriSec()
{
    // The number is taken by the position in the list, so two customers of the same name stay
    // apart. The text must still equal that entry's, since a position alone could be out of step
    // with what the box shows.
    if (secili_ >= 0 && secili_ < adlar_->count() && cmbAd->currentText() == adlar_->text(secili_)) {
        txtMusteriNo->setText(QString::number(adlar_->itemData(secili_)));
        return true;
    }
    // "0" and not an empty text: Goster takes an empty txtMusteriNo as not yet checked and would
    // ask again.
    if (cmbAd->currentText().isEmpty()) {
        txtMusteriNo->setText(QStringLiteral("0"));
        return true;
    }
    ui::MsgBox(QStringLiteral("Lütfen Listeden Bir Müşteri Seçiniz"), ui::Buttons::Ok, ui::Icon::Critical,
               QStringLiteral("Müşteri Seçimi"));
    cmbAd->setFocus();
    return false;
}

QString frmMusteriBilgi::TarihCevir(const QString& metin)
{
    // Cuts by fixed positions, so the month and the day need two digits each: 03-15-2024 gives 15,
    // 03 and 2024, joined as 15-03-2024.
    return metin.mid(3, 2) + QLatin1Char('-') + metin.mid(0, 2) + QLatin1Char('-') + metin.mid(6, 4);
}

// Conditions and their values are gathered side by side in kosul and degerler. The question marks
// are bound by position, so each condition must be added together with its value and in the same
// order.
void frmMusteriBilgi::Goster(int mod)
{
    // A run before the name box was ever left takes the box as it stands.
    if (txtMusteriNo->text().isEmpty() && !musteriSec())
        return;
    // Read once, so that the heading and the condition of a listing speak of the same day even
    // when it runs around midnight.
    const QDate bugun = Bugun();
    const QString bugunMetni = IkiHane(int16_t(bugun.month())) + QLatin1Char('-') + IkiHane(int16_t(bugun.day()))
                               + QLatin1Char('-') + IkiHane(int16_t(bugun.year()));
    QString kosul;
    QVariantList degerler;
    const qlonglong musteri = txtMusteriNo->text().toLongLong();
    if (musteri != 0) {
        kosul += QStringLiteral(" AND s.MusteriNo = ?");
        degerler << musteri;
    }
    QString baslik;
    switch (mod) {
    case 0:
        baslik = QStringLiteral(" BÜTÜN BELGELER");
        if (!txtBastar->text().isEmpty() || !txtSonTar->text().isEmpty())
            baslik = QStringLiteral(" İKİ TARİH ARASI BÜTÜN BELGELER");
        TarihAraligiEkle(QStringLiteral("d.Odenmesi"), txtBastar, txtSonTar, kosul, degerler);
        break;
    case 1:
        baslik = TarihCevir(bugunMetni) + QStringLiteral(" İTİBARİYLE ÖDENECEK BELGELER");
        // A document dated today still counts as to be collected: on 15 March this takes the 15th
        // and later, and the last mode takes up to the 14th. A comparison with NULL is not true in
        // SQL, so documents without a collection date drop out of both and appear in mode 2.
        kosul += QStringLiteral(" AND d.Odenmesi >= ?");
        degerler << bugun;
        break;
    case 2:
        baslik = TarihCevir(bugunMetni) + QStringLiteral(" İTİBARİYLE KARŞILIKSIZ BELGELER");
        kosul += QStringLiteral(" AND d.Odenmesi IS NULL");
        break;
    default:
        baslik = TarihCevir(bugunMetni) + QStringLiteral(" İTİBARİYLE ÖDENEN BELGELER");
        kosul += QStringLiteral(" AND d.Odenmesi < ?");
        degerler << bugun;
        break;
    }
    lblRaporTip->setText(baslik);

    // Plans: one customer's documents are reached through his contracts (never through
    // the collection-date index, which would walk every unbacked document); for everyone, a
    // collection-date condition picks its few documents by that index and sorts them, while
    // the whole book is read in due-date order; each contract's date and extra days come
    // from their narrow index, which the planner would pass over for the wide rows.
    const bool secici = mod != 0 || kosul.contains(QLatin1String("Odenmesi"));
    // In SQLite, CROSS JOIN keeps the left table as the outer loop, so the customer's contracts
    // are read first. The other form is a plain join and leaves that order to the planner.
    const QString kaynak = musteri != 0
                               ? QStringLiteral("Sozlesme s CROSS JOIN SozlesmeDetay d ON d.SozlesmeID = s.SozlesmeID")
                               : QStringLiteral("SozlesmeDetay d JOIN Sozlesme s%1"
                                                " ON s.SozlesmeID = d.SozlesmeID")
                                     .arg(gunDiziniVar() ? QStringLiteral(" INDEXED BY Sozlesme_Gun") : QString());
    // The unary plus makes the term an expression, so SQLite cannot use an index on Vadesi for the
    // order and is left free to choose one for the condition. The order of the rows is the same.
    const QString sira = musteri == 0 && secici ? QStringLiteral("+d.Vadesi") : QStringLiteral("d.Vadesi");
    // A stored day count of 0 is computed from the dates and the extra days, with nothing
    // added for a weekend.
    const QString sql = QStringLiteral(
        "SELECT d.GirisNo, d.SozlesmeNo, d.Tip, d.Kesideci, d.Banka, d.Sube, d.HesapNo, d.CekNo, d.Vadesi,"
        " CASE WHEN d.Gun = 0 THEN CAST(julianday(d.Vadesi) - julianday(s.Tarih) AS INTEGER)"
        " + ifnull(s.ilaveGun, 0) ELSE d.Gun END AS Gun,"
        " d.Meblag, d.Doviz"
        " FROM %1 WHERE 1%2 ORDER BY %3").arg(kaynak, kosul, sira);
    izle_.clear();
    dGridDetay->setDataSource(nullptr);
    rs_.reset();   // stops the last listing's fill
    try {
        rs_ = db::Baglanti().queryInBackground(sql, degerler);
    } catch (const db::Error& e) {
        RaporHatasi(e);
        // The grid is already empty here, so the boxes are set to match it instead of keeping the
        // figures of the last listing.
        txtAdet->setText(AdetMetni(0));
        txtToplam->setText(ToplamMetni(0));
        lblDetayDurum->clear();
        return;
    }

    lblDetayDurum->clear();
    // Must be zero before the watch starts, because its first callback adds to whatever is there.
    gunToplam_ = 0;
    // The computed column: a contract of 1 March with a due date of 31 March and 2 extra days
    // gives 30 + 2 = 32 when its stored count is 0.
    const int gunKolon = rs_->fieldIndex(QStringLiteral("Gun"));
    ToplamlariIzle(
        izle_, rs_, QStringLiteral("Meblag"), txtToplam, txtAdet,
        [this, gunKolon](long ilk, long son) {
            // The day sum stays whole: each step rounds, halves to even.
            for (long r = ilk; r <= son; ++r)
                gunToplam_ = std::nearbyint(gunToplam_ + rs_->numberAt(r, gunKolon));
        },
        [this](double toplam) {
            // Averages are per document and not weighted by amount: 100 and 300 give 200. An empty
            // listing has none, and the test also avoids a division by zero.
            const long n = rs_->recordCount();
            if (n != 0)
                lblDetayDurum->setText(QStringLiteral("Ortalama Tutar: ") + SayiBicim(toplam / double(n), 2)
                                       + QStringLiteral("      Ortalama Gün: ") + SayiBicim(gunToplam_ / double(n), 2));
            else
                lblDetayDurum->clear();
        });
    dGridDetay->setDataSource(rs_);
    Gorunum(true);
}

void frmMusteriBilgi::Gorunum(bool gorunur)
{
    for (QWidget* w : std::initializer_list<QWidget*>{dGridDetay, lblRaporTip, txtToplam, lblTutar[0], lblTutar[1],
                                                     txtAdet})
        w->setVisible(gorunur);
    // Cleared only on hiding. Goster shows the area after it has started the watch, and averages
    // written by then must stay.
    if (!gorunur)
        lblDetayDurum->clear();
    lblDetayDurum->setVisible(gorunur);
}
