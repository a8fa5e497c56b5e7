#include "reports/frmKesideciBilgi.h"

#include "core/Genel.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Liste.h"
#include "reports/RaporOrtak.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

std::vector<ui::GridColumn> kolonlar()
{
    using ui::GridAlign;
    return {
        Kolon("Bulunacak", "Müşteri", 1920),
        Kolon("SozlesmeNo", "Söz.No", 915),
        Kolon("Tip", "Tip", 495),
        Kolon("Kesideci", "Keşideci", 1005),
        Kolon("Banka", "Banka", 795),
        Kolon("Sube", "Şube", 1005),
        Kolon("HesapNo", "Hesap No", 1200, "", GridAlign::General, false),
        Kolon("CekNo", "Çek No", 1005, "", GridAlign::General, false),
        Kolon("Vadesi", "Vadesi", 1200, "dd.MM.yyyy"),
        Kolon("Meblag", "Meblağ", 1500, "###,###,###,###,###", GridAlign::Right),
        Kolon("Doviz", "Döviz", 615),
    };
}

QPushButton* dugme(QWidget* ebeveyn, const char* ad, const QString& yazi)
{
    auto* b = ui::named<QPushButton>(ebeveyn, ad, yazi);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* toplamKutusu(QWidget* ebeveyn, const char* ad)
{
    auto* e = ui::named<QLineEdit>(ebeveyn, ad);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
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
    cmdDoldur = dugme(this, "cmdDoldur", QStringLiteral("Listele"));
    lstKesideci = ui::named<ui::MultiList>(this, "lstKesideci");
    Label2[0] = ui::named<QLabel>(this, "Label2_0", QStringLiteral("Başlangıç Tarihi:"));
    txtBastar = ui::textBox(this, "txtBastar", 10);
    Label2[1] = ui::named<QLabel>(this, "Label2_1", QStringLiteral("Bitiş Tarihi:"));
    txtSonTar = ui::textBox(this, "txtSonTar", 10);
    cmdBilgiGoster = dugme(this, "cmdBilgiGoster", QStringLiteral("Göster"));
    cmdExit = dugme(this, "cmdExit", QStringLiteral("&Çıkış"));
    dGridDetay = ui::named<ui::DataGrid>(this, "dGridDetay");
    dGridDetay->setColumns(kolonlar());
    lblTutar[0] = ui::named<QLabel>(this, "lblTutar_0", QStringLiteral("Toplam Tutar:"));
    txtToplam = toplamKutusu(this, "txtToplam");
    lblTutar[1] = ui::named<QLabel>(this, "lblTutar_1", QStringLiteral("Toplam Belge Sayısı:"));
    txtAdet = toplamKutusu(this, "txtAdet");

    for (QLineEdit* t : {txtBastar, txtSonTar})
        t->setFixedWidth(t->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    auto* ara = new QHBoxLayout;
    ara->addWidget(Label1);
    ara->addWidget(txtAranacak, 1);
    ara->addWidget(chkBas);
    ara->addWidget(cmdDoldur);
    auto* tarihler = new QHBoxLayout;
    tarihler->addWidget(Label2[0]);
    tarihler->addWidget(txtBastar);
    tarihler->addSpacing(20);
    tarihler->addWidget(Label2[1]);
    tarihler->addWidget(txtSonTar);
    tarihler->addStretch(1);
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

    setTabOrder(txtAranacak, chkBas);
    setTabOrder(chkBas, cmdDoldur);
    setTabOrder(cmdDoldur, lstKesideci);
    setTabOrder(lstKesideci, txtBastar);
    setTabOrder(txtBastar, txtSonTar);
    setTabOrder(txtSonTar, cmdBilgiGoster);
    setTabOrder(cmdBilgiGoster, cmdExit);
    setTabOrder(cmdExit, dGridDetay);

    RaporTarihKutusu(txtBastar);
    RaporTarihKutusu(txtSonTar);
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
    db::RecordsetPtr rs;
    try {
        rs = db::Baglanti().query(QStringLiteral("SELECT Kesideci FROM SozlesmeDetay WHERE Kesideci LIKE ?"),
                                  {desen});
    } catch (const db::Error& e) {
        RaporHatasi(e);
        return;
    }
    const long n = rs->recordCount();
    std::vector<QString> adlar;
    adlar.reserve(size_t(n));
    for (long r = 0; r < n; ++r)
        adlar.push_back(rs->valueAt(r, 0).toString());
    lstKesideci->fill(std::move(adlar));
}

void frmKesideciBilgi::bosalt()
{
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
    QStringList adlar = lstKesideci->selectedTexts();
    if (adlar.isEmpty()) {
        secilmedi();
        return;
    }
    // The chosen names, each once, as one bound list: any number of names fits.
    adlar.removeDuplicates();
    const QString liste = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(adlar))
                                                .toJson(QJsonDocument::Compact));
    degerler.prepend(liste);
    // Each document with its own contract (by key), so a contract number used twice never
    // lists a document twice.
    const QString sql = QStringLiteral(
        "SELECT q.Bulunacak, d.SozlesmeSeri || '-' || d.SozlesmeNo AS SozlesmeNo, d.Tip, d.Kesideci,"
        " d.Banka, d.Sube, d.HesapNo, d.CekNo, d.Vadesi, d.Gun, d.Meblag, d.Doviz,"
        " d.Karsilik, d.Odenmesi, d.SozlesmeSeri, d.MeblagTL"
        " FROM SozlesmeDetay d"
        " JOIN Sozlesme s ON s.SozlesmeID = d.SozlesmeID"
        " JOIN MusteriQry q ON q.MusteriNo = s.MusteriNo"
        " WHERE d.Kesideci IN (SELECT value FROM json_each(?))%1"
        " ORDER BY d.Vadesi").arg(kosul);
    try {
        rs_ = db::Baglanti().query(sql, degerler);
    } catch (const db::Error& e) {
        RaporHatasi(e);
        return;
    }
    const long n = rs_->recordCount();
    const int meblag = rs_->fieldIndex(QStringLiteral("Meblag"));
    double toplam = 0;
    for (long r = 0; r < n; ++r)
        toplam += rs_->valueAt(r, meblag).toDouble();
    txtToplam->setText(ToplamMetni(toplam));
    txtAdet->setText(AdetMetni(n));
    dGridDetay->setDataSource(rs_);
    Gorunum(true);
}

void frmKesideciBilgi::Gorunum(bool gorunur)
{
    for (QWidget* w : std::initializer_list<QWidget*>{dGridDetay, txtToplam, lblTutar[0], lblTutar[1], txtAdet})
        w->setVisible(gorunur);
}
