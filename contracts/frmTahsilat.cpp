/*
 * Lists the cheques and notes that match a date range, bank, drawer and cheque number, totals
 * them, and lets the operator change a row's payment date or print the list. A listing opens one
 * recordset, rs_, which the grid shows and whose rows are counted as they arrive; the four total
 * boxes are written only once the fill has ended without an error. A status change stops that
 * fill, writes the date and re-reads the same recordset, so the filter last listed stays in force
 * whatever the boxes now say. toplamVar_ tells whether the totals already stand and so keeps a
 * re-read from counting them twice.
 */
#include "contracts/frmTahsilat.h"

#include "contracts/BelgeListesi.h"
#include "contracts/Bordro.h"
#include "contracts/Dialog.h"
#include "contracts/Tahsilat.h"
#include "core/Genel.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Grid.h"
#include "platform/ReportPreview.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QShowEvent>
#include <QVBoxLayout>

frmTahsilat::frmTahsilat(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmTahsilat"));
    setWindowTitle(QStringLiteral("Tahsilatlar"));

    txtTarih[0] = ui::textBox(this, "txtTarih_0", 10);
    txtTarih[1] = ui::textBox(this, "txtTarih_1", 10);
    cmbBanka = ui::named<QComboBox>(this, "cmbBanka");
    txtKesideci = ui::named<QLineEdit>(this, "txtKesideci");
    txtCekNo = ui::named<QLineEdit>(this, "txtCekNo");
    auto toplam = [this](const char* ad) {
        QLineEdit* t = ui::named<QLineEdit>(this, ad);
        t->setAlignment(Qt::AlignRight);
        return t;
    };
    txtTopAdet = toplam("txtTopAdet");
    txtTopTutar = toplam("txtTopTutar");
    txtSizAdet = toplam("txtSizAdet");
    txtSizTutar = toplam("txtSizTutar");
    ui::setTypicalText({txtTarih[0], txtTarih[1]}, ui::typicalDate());
    ui::setTypicalText({txtTopTutar, txtSizTutar}, ui::typicalAmount());
    ui::setTypicalText({txtTopAdet, txtSizAdet}, QStringLiteral("999.999"));
    lblDuyuru = ui::named<QLabel>(this, "lblDuyuru");
    lblOdemeTarih = ui::named<QLabel>(this, "lblOdemeTarih");
    lblCevap = ui::named<QLabel>(this, "lblCevap");
    // These labels are never shown here: DurumDegistir uses them to hand texts to its dialog and
    // to get the answer back.
    for (QLabel* l : {lblDuyuru, lblOdemeTarih, lblCevap})
        l->hide();
    cmdListe = ui::named<QPushButton>(this, "cmdListe", QStringLiteral("Listele"));
    cmdCiftTik = ui::named<QPushButton>(this, "cmdCiftTik", QStringLiteral("Durum Değiştir"));
    cmdYazdir = ui::named<QPushButton>(this, "cmdYazdir", QStringLiteral("Yazdır"));
    cmdExit = ui::named<QPushButton>(this, "cmdExit", QStringLiteral("Çıkış"));
    grdCek = ui::named<ui::DataGrid>(this, "grdCek");
    // Headings go through fromUtf8 because they hold Turkish letters; field names and formats are
    // plain ASCII, so fromLatin1 is enough for them.
    auto kolon = [](const char* alan, const char* baslik, int genislik, const char* bicim = "",
                    ui::GridAlign hiza = ui::GridAlign::General, bool gorunur = true) {
        return ui::GridColumn{QString::fromLatin1(alan), QString::fromUtf8(baslik), genislik,
                              QString::fromLatin1(bicim), hiza, gorunur};
    };
    grdCek->setColumns({
        kolon("GirisNo", "", 645, "", ui::GridAlign::General, false),
        kolon("SozlesmeNo", "Sözleşme No", 1005),
        kolon("Tip", "Tip", 645),
        kolon("Kesideci", "Keşideci", 1200),
        kolon("Banka", "Banka", 855),
        kolon("Sube", "Şube", 855),
        kolon("HesapNo", "Hesap", 900),
        kolon("CekNo", "Çek No", 900),
        kolon("Vadesi", "Vadesi", 900, "dd.MM.yyyy", ui::GridAlign::Center),
        kolon("Meblag", "Meblağ", 1200, "###,###,###,###,###", ui::GridAlign::Right),
        kolon("Doviz", "Döviz", 555),
        kolon("Odenmesi", "Ödeme ", 900, "dd.MM.yyyy"),
    });

    auto* ana = new QVBoxLayout(this);
    auto* filtre = new QGridLayout;
    filtre->addWidget(new QLabel(QStringLiteral("Başlangıç:"), this), 0, 0);
    filtre->addWidget(txtTarih[0], 0, 1);
    filtre->addWidget(new QLabel(QStringLiteral("Bitiş:"), this), 0, 2);
    filtre->addWidget(txtTarih[1], 0, 3);
    filtre->addWidget(new QLabel(QStringLiteral("Banka:"), this), 0, 4);
    filtre->addWidget(cmbBanka, 0, 5);
    filtre->addWidget(new QLabel(QStringLiteral("Keşideci:"), this), 1, 0);
    filtre->addWidget(txtKesideci, 1, 1, 1, 3);
    filtre->addWidget(new QLabel(QStringLiteral("Çek No: "), this), 1, 4);
    filtre->addWidget(txtCekNo, 1, 5);
    filtre->addWidget(cmdListe, 0, 6, 2, 1);
    ana->addLayout(filtre);
    ana->addWidget(grdCek, 1);
    ana->addWidget(new QLabel(QStringLiteral("Ödeme durumunu değiştirmek için Listeden seçip \"Çift Tıklama\" Yapınız."),
                              this));
    auto* toplamlar = new QGridLayout;
    toplamlar->addWidget(new QLabel(QStringLiteral("Toplam Ödenen:"), this), 0, 0);
    toplamlar->addWidget(txtTopAdet, 0, 1);
    toplamlar->addWidget(new QLabel(QStringLiteral("Adet"), this), 0, 2);
    toplamlar->addWidget(txtTopTutar, 0, 3);
    toplamlar->addWidget(new QLabel(QStringLiteral("TL."), this), 0, 4);
    toplamlar->addWidget(new QLabel(QStringLiteral("Toplam Karşılıksız:"), this), 1, 0);
    toplamlar->addWidget(txtSizAdet, 1, 1);
    toplamlar->addWidget(new QLabel(QStringLiteral("Adet"), this), 1, 2);
    toplamlar->addWidget(txtSizTutar, 1, 3);
    toplamlar->addWidget(new QLabel(QStringLiteral("TL."), this), 1, 4);
    auto* alt = new QHBoxLayout;
    alt->addLayout(toplamlar);
    alt->addStretch(1);
    alt->addWidget(cmdCiftTik);
    alt->addWidget(cmdYazdir);
    alt->addWidget(cmdExit);
    ana->addLayout(alt);

    for (QLineEdit* t : txtTarih) {
        TarihKutusuKur(t);
        ui::setValidator(t, [t] { return TarihKontrol2000(t); });
    }
    connect(cmdListe, &QPushButton::clicked, this, [this] { cmdListe_Click(); });
    // The button can be pressed with no listing open or no current row, so both are checked before
    // DurumDegistir reads the row's fields.
    connect(cmdCiftTik, &QPushButton::clicked, this, [this] {
        if (rs_ && !rs_->bof() && !rs_->eof())
            DurumDegistir();
    });
    connect(grdCek, &ui::DataGrid::rowDoubleClicked, this, [this] {
        if (rs_ && !rs_->eof())
            DurumDegistir();
    });
    connect(cmdYazdir, &QPushButton::clicked, this, [this] { cmdYazdir_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });
}

frmTahsilat::~frmTahsilat()
{
    // The grid is a child widget, which Qt deletes only after this class's own members are gone,
    // so it is detached while the recordset is still held.
    grdCek->setDataSource(nullptr);
}

void frmTahsilat::keyPressEvent(QKeyEvent* event)
{
    // "Listele" is the default button: Enter in any box lists (on a button it presses that one).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdListe_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmTahsilat::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (yuklendi_)
        return;
    // Set before Form_Load so that another show event during loading cannot start it again. Later
    // shows keep the boxes and the listing as they were left.
    yuklendi_ = true;
    Form_Load();
}

// Prepares the filter and lists at once. The dates run from 15 days back to 7 days ahead: on 20
// March that is 5 to 27 March.
void frmTahsilat::Form_Load()
{
    FormOrtala(this, 7000, 10800);
    cmbBanka->clear();
    cmbBanka->addItem(QStringLiteral("Hepsi"));
    // "Hepsi" is already in the list, so a failed bank query is reported and the window still
    // opens with that one choice.
    try {
        cmbBanka->addItems(TahsilatBankalari(db::Baglanti()));
    } catch (const db::Error& e) {
        SozlesmeHatasiGoster(e.description());
    }
    cmbBanka->setCurrentIndex(0);
    txtTarih[0]->setText(KisaTarih(Bugun().addDays(-15)));
    txtTarih[1]->setText(KisaTarih(Bugun().addDays(7)));
    cmdListe_Click();
}

void frmTahsilat::cmdListe_Click()
{
    // A box still holding the focus has not been checked yet.
    for (QLineEdit* t : txtTarih)
        if (!TarihKontrol2000(t))
            return;
    TahsilatFiltresi f;
    f.bas = txtTarih[0]->text();
    f.bit = txtTarih[1]->text();
    f.banka = cmbBanka->currentText();
    f.kesideci = txtKesideci->text();
    f.cekNo = txtCekNo->text();
    const TahsilatKosulu k = TahsilatKosuluOlustur(f);
    // Blank until the new fill ends, so that old totals never stand beside new rows.
    for (QLineEdit* t : {txtTopAdet, txtTopTutar, txtSizAdet, txtSizTutar})
        t->clear();
    try {
        // The watcher and the grid let go of the old recordset before rs_ does, so that neither
        // holds on to it. If opening the new listing then fails, rs_ stays empty, which the
        // handlers test for.
        izle_.clear();
        grdCek->setDataSource(nullptr);
        rs_.reset();   // stops the last listing's fill
        rs_ = TahsilatListesi(db::Baglanti(), k);
        grdCek->setDataSource(rs_);
        // The dates are kept with the listing because the boxes may be edited before it is
        // printed.
        listeBas_ = f.bas;
        listeBit_ = f.bit;
        // The totals fill when the last row has come; a re-read after a status change
        // keeps them.
        sayac_.sifirla();
        toplamVar_ = false;
        izle_.follow(
            rs_, [this](long ilk, long son) { if (!toplamVar_) sayac_.ekle(*rs_, ilk, son); },
            [this] { toplamlariYaz(); });
    } catch (const db::Error& e) {
        SozlesmeHatasiGoster(e.description());
    }
}

// Runs when a fill ends, whether it succeeded or not. After an error the boxes stay blank, since a
// sum over part of the rows would mislead, and toplamVar_ stays false so that a re-read can still
// complete the totals.
void frmTahsilat::toplamlariYaz()
{
    if (toplamVar_)
        return;
    if (!rs_->fillError().isEmpty()) {
        // A stopped fill (another listing, the window closing) is no fault of the operator's.
        if (rs_->fillError() != QStringLiteral("İşlem kesildi"))
            SozlesmeHatasiGoster(rs_->fillError());
        return;
    }
    toplamVar_ = true;
    const TahsilatToplami t = sayac_.toplam();
    txtTopAdet->setText(t.topAdet);
    txtTopTutar->setText(t.topTutar);
    txtSizAdet->setText(t.sizAdet);
    txtSizTutar->setText(t.sizTutar);
}

// Works on the recordset's current row. The dialog's answer comes back as text in lblCevap:
// "Vazgeç" changes nothing, an empty text passes on a null date, and other text must convert to a
// valid date or nothing is written.
void frmTahsilat::DurumDegistir()
{
    lblDuyuru->setText(rs_->value(QStringLiteral("SozlesmeNo")).toString() + QStringLiteral(" Sözleşme Nolu ")
                       + rs_->value(QStringLiteral("Kesideci")).toString() + QStringLiteral(" Keşideli ")
                       + rs_->value(QStringLiteral("Tip")).toString());
    const QDate odenmesi = ui::isoDate(rs_->value(QStringLiteral("Odenmesi")));
    lblOdemeTarih->setText(odenmesi.isValid() ? KisaTarih(odenmesi) : QString());
    // Read before the dialog runs, so the write goes to the row chosen here even if the current
    // row changes meanwhile.
    const qlonglong girisNo = rs_->value(QStringLiteral("GirisNo")).toLongLong();
    // Only one of the dialog's buttons gives another answer.
    lblCevap->setText(QStringLiteral("Vazgeç"));
    {
        Dialog d(lblDuyuru, lblOdemeTarih, lblCevap, this);
        ui::showModal(&d);
    }
    const QString cevap = lblCevap->text();
    if (cevap == QStringLiteral("Vazgeç"))
        return;
    const QDate tarih = cevap.isEmpty() ? QDate() : TarihCevir(cevap);
    if (!cevap.isEmpty() && !tarih.isValid())
        return;
    try {
        // The listing's reader would hold the write back.
        rs_->stopFill();
        // The re-read delivers every row again. If 300 of 1000 rows were counted when the fill
        // stopped, going on without a reset would count 1300.
        if (!toplamVar_)
            sayac_.sifirla();   // counted again over the re-read rows
        OdemeTarihiYaz(db::Baglanti(), girisNo, tarih);
        rs_->requery();   // the last listing's filter; the totals stay as they were
    } catch (const db::Error& e) {
        SozlesmeHatasiGoster(e.description());
    }
}

void frmTahsilat::cmdYazdir_Click()
{
    if (!rs_)
        return;
    try {
        // The report needs the whole listing, so printing waits for the rows still to come; if the
        // fill fails, the error is shown and no preview opens.
        rs_->waitFilled();
    } catch (const db::Error& e) {
        SozlesmeHatasiGoster(e.description());
        return;
    }
    rpt::showPreview(rptCekler(rs_, listeBas_, listeBit_));
}
