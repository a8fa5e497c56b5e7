/*
 * Shows and saves the company's own record in the Firma table. The first show fills the province
 * list, makes sure a row exists and copies it to the boxes through Goster. Saving gathers the
 * boxes into a FirmaBilgisi, writes it, and only then updates the series values kept in memory for
 * the rest of the program. Type and province are stored as list position plus one, so the order of
 * the items in both combo boxes is part of the stored data.
 */
#include "customers/frmFirma.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShowEvent>

#include "core/Baslangic.h"
#include "core/Uygulama.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Windows.h"

namespace {

// An input's text as a stored value: the empty text, never Null, so start-up reads it back.
QVariant metin(const QString& s) { return QVariant(s.isNull() ? QString(QLatin1String("")) : s); }

} // namespace

// Updates first and inserts only when the update touched no row. The UPDATE has no WHERE, so it
// relies on Firma holding a single row; any further rows would get the same values.
void FirmaKaydet(db::Connection& c, const FirmaBilgisi& f)
{
    // One list serves both statements, so its order has to match the column order in each. A new
    // column needs its place in all three.
    const QVariantList p{metin(f.Kuruluskod), metin(f.VergiKimlikNo), f.Tur, metin(f.Soyadi),
                         metin(f.Adi), metin(f.BabaAdi), metin(f.Adres), metin(f.Ilce),
                         metin(f.PostaKod), metin(f.FaturaSeri), metin(f.SozlesmeSeri), f.IlKod};
    // The update and the insert that may follow it are committed together.
    db::Transaction t(c);
    const long long n = c.exec(QStringLiteral(
        "UPDATE Firma SET Kuruluskod = ?, VergiKimlikNo = ?, Tur = ?, Soyadi = ?, Adi = ?, "
        "BabaAdi = ?, Adres = ?, Ilce = ?, PostaKod = ?, FaturaSeri = ?, SozlesmeSeri = ?, IlKod = ?"), p);
    // Without its row the record would be lost and start-up would keep failing.
    if (n == 0)
        c.exec(QStringLiteral(
            "INSERT INTO Firma (Kuruluskod, VergiKimlikNo, Tur, Soyadi, Adi, BabaAdi, Adres, Ilce, "
            "PostaKod, FaturaSeri, SozlesmeSeri, IlKod) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), p);
    t.commit();
}

frmFirma::frmFirma(QWidget* parent) : QWidget(parent)
{
    // Only widgets are built here; the database isn't touched until the first show.
    kur();
    resize(ui::twipsToPixels(7050), ui::twipsToPixels(5940));
}

frmFirma::~frmFirma() = default;

void frmFirma::kur()
{
    setObjectName(QStringLiteral("frmFirma"));
    setWindowTitle(QStringLiteral("Doruval Firma Bilgileri"));

    // The position in this array is the index into lblAlan. Entries 3 to 5 are the company
    // wording, which cmbTur_Click swaps for the wording of a person.
    static const char* const basliklar[12] = {
        "Kuruluş Kodu:", "Vergi Kimlik No:", "Tür:", "Ünvan:", "Ünvan Devam 1:", "Ünvan Devam 2:",
        "Adres:", "İlçe:", "Posta Kodu:", "İl:", "Fatura Seri:", "Sözleşme Seri:"};
    for (int i = 0; i < 12; ++i) {
        lblAlan[i] = new QLabel(QString::fromUtf8(basliklar[i]), this);
        lblAlan[i]->setObjectName(QStringLiteral("lblAlan(%1)").arg(i));
    }
    lblNot = new QLabel(QStringLiteral("(Doruvalçılar için bu alan 11 olmalıdır.)"), this);
    lblNot->setObjectName(QStringLiteral("lblNot"));

    txtKurulusKod = ui::textBox(this, "txtKurulusKod", 2);
    txtVergiKimlikNo = ui::textBox(this, "txtVergiKimlikNo", 10);
    cmbTur = new QComboBox(this);
    cmbTur->setObjectName(QStringLiteral("cmbTur"));
    // The item data must stay equal to the position plus one: cmbTur_Click decides by the data,
    // while Goster and cmdUpdate_Click go by the position.
    cmbTur->addItem(QStringLiteral("Kişi"), 1);
    cmbTur->addItem(QStringLiteral("Kuruluş"), 2);
    txtSoyadi = ui::textBox(this, "txtSoyadi", 20);
    txtAdi = ui::textBox(this, "txtAdi", 16);
    txtBabaAdi = ui::textBox(this, "txtBabaAdi", 16);
    txtAdres = ui::textBox(this, "txtAdres", 50);
    txtIlce = ui::textBox(this, "txtIlce", 15);
    txtPostaKod = ui::textBox(this, "txtPostaKod", 5);
    cmbIl = new QComboBox(this);
    cmbIl->setObjectName(QStringLiteral("cmbIl"));
    cmbIl->setMaxVisibleItems(20);
    txtFaturaSeri = ui::textBox(this, "txtFaturaSeri", 2);
    txtSozlesmeSeri = ui::textBox(this, "txtSozlesmeSeri", 2);
    ui::setTypicalDigits({txtKurulusKod, txtVergiKimlikNo, txtPostaKod});

    cmdUpdate = new QPushButton(QStringLiteral("Kaydet"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdCancel = new QPushButton(QStringLiteral("İptal"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    Command1 = new QPushButton(QStringLiteral("Çıkış"), this);
    Command1->setObjectName(QStringLiteral("Command1"));

    // Short codes get short boxes, as on the form.
    const int kisa = ui::twipsToPixels(600);
    txtKurulusKod->setFixedWidth(kisa);
    txtFaturaSeri->setFixedWidth(kisa);
    txtSozlesmeSeri->setFixedWidth(kisa);
    txtPostaKod->setFixedWidth(ui::twipsToPixels(900));

    auto* g = new QGridLayout;
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    // Takes the row and the label index apart, because they part ways after row 7: that row also
    // holds label 8, so label 9 sits in row 8 and label 10 in row 9.
    auto sol = [&](int row, int i) { g->addWidget(lblAlan[i], row, 0, Qt::AlignRight | Qt::AlignVCenter); };
    // The stretch after the widget takes what is left of the three columns, so a box of fixed
    // width stays at the left edge.
    auto satirKutu = [&](int row, QWidget* w) {
        auto* h = new QHBoxLayout;
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(w);
        h->addStretch(1);
        g->addLayout(h, row, 1, 1, 3);
    };
    sol(0, 0);
    {
        auto* h = new QHBoxLayout;
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        h->addWidget(txtKurulusKod);
        h->addWidget(lblNot);
        h->addStretch(1);
        g->addLayout(h, 0, 1, 1, 3);
    }
    sol(1, 1);
    txtVergiKimlikNo->setFixedWidth(ui::twipsToPixels(1500));
    satirKutu(1, txtVergiKimlikNo);
    sol(2, 2);
    cmbTur->setFixedWidth(ui::twipsToPixels(1500));
    satirKutu(2, cmbTur);
    sol(3, 3);
    g->addWidget(txtSoyadi, 3, 1, 1, 3);
    sol(4, 4);
    g->addWidget(txtAdi, 4, 1, 1, 3);
    sol(5, 5);
    g->addWidget(txtBabaAdi, 5, 1, 1, 3);
    sol(6, 6);
    g->addWidget(txtAdres, 6, 1, 1, 3);
    sol(7, 7);
    g->addWidget(txtIlce, 7, 1);
    g->addWidget(lblAlan[8], 7, 2, Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(txtPostaKod, 7, 3, Qt::AlignLeft);
    sol(8, 9);
    cmbIl->setFixedWidth(ui::twipsToPixels(2400));
    satirKutu(8, cmbIl);
    sol(9, 10);
    g->addWidget(txtFaturaSeri, 9, 1, Qt::AlignLeft);
    g->addWidget(lblAlan[11], 9, 2, Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(txtSozlesmeSeri, 9, 3, Qt::AlignLeft);
    g->setColumnStretch(1, 1);

    auto* butonlar = new QHBoxLayout;
    butonlar->addStretch(1);
    for (QPushButton* b : {cmdUpdate, cmdCancel, Command1}) {
        b->setMinimumWidth(ui::twipsToPixels(1300));
        butonlar->addWidget(b);
    }
    butonlar->addStretch(1);

    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addStretch(1);
    v->addLayout(butonlar);

    QWidget* sira[] = {txtKurulusKod, txtVergiKimlikNo, cmbTur, txtSoyadi, txtAdi, txtBabaAdi,
                       txtAdres, txtIlce, txtPostaKod, cmbIl, txtFaturaSeri, txtSozlesmeSeri,
                       cmdUpdate, cmdCancel, Command1};
    // Each call places a widget right after the one before it, so the pairs have to be set from
    // front to back. The bound i + 1 stops at the last pair: 15 widgets make 14 calls.
    for (size_t i = 0; i + 1 < std::size(sira); ++i)
        setTabOrder(sira[i], sira[i + 1]);

    // activated is sent for the operator's own choice, not for a setCurrentIndex from code. That
    // is why this file selects a type through ui::setListIndex, which takes the labels along.
    connect(cmbTur, &QComboBox::activated, this, [this] { cmbTur_Click(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void frmFirma::ilDoldur()
{
    // Stored order, which is the order of the codes: a province sits at IlKod - 1.
    auto rs = db::Baglanti().query(QStringLiteral("SELECT IlKod, Il FROM Il_Trafik_Kodu"));
    // Items are appended without clearing the list, so this may run only once per window. The
    // codes have to start at 1 and have no gaps, because Goster and cmdUpdate_Click go by position
    // and don't read the item data.
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        cmbIl->addItem(rs->value(1).toString(), rs->value(0));
}

// Leaves rs_ with a record to show. An empty table gets a row of column defaults, and the query is
// run again because the first recordset was read before that row existed.
void frmFirma::kayitAc()
{
    db::Connection& c = db::Baglanti();
    rs_ = c.query(QStringLiteral("SELECT * FROM Firma"));
    if (rs_->recordCount() == 0) {
        c.exec(QStringLiteral("INSERT INTO Firma DEFAULT VALUES"));
        rs_ = c.query(QStringLiteral("SELECT * FROM Firma"));
    }
}

void frmFirma::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (yuklendi_)
        return;
    // Set before the load, which can open a message box; another show arriving meanwhile must not
    // fill the province list twice.
    yuklendi_ = true;
    Form_Load();
}

void frmFirma::Form_Load()
{
    // Centred in the main window by the outer sizes (no offset, unlike FormOrtala).
    QWidget* pencere = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    // Inside the main window the form sits in an MDI subwindow, and it is that outer window which
    // has to be sized and moved. Elsewhere the form itself is.
    pencere->resize(ui::twipsToPixels(7050), ui::twipsToPixels(5940));
    if (ui::frame()) {
        // The sum is done in twips and turned into pixels at the end. A main window 12000 twips
        // wide and a form 7050 wide give 6000 - 3525 = 2475.
        const int en = ui::pixelsToTwips(pencere->frameGeometry().width());
        const int boy = ui::pixelsToTwips(pencere->frameGeometry().height());
        pencere->move(ui::twipsToPixels(ui::frameWidthTwips() / 2 - en / 2),
                      ui::twipsToPixels(ui::frameHeightTwips() / 2 - boy / 2));
    }
    // Selecting "Kuruluş" sets the name labels too.
    ui::setListIndex(cmbTur, 1);
    // The list comes first, since Goster picks the province by its position in it. If filling the
    // list fails, kayitAc is skipped and rs_ stays null.
    try {
        ilDoldur();
        kayitAc();
    } catch (const db::Error& e) {
        ui::MsgBox(e.description(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("HATA"));
    }
    // Also reached after a failed load; with a null rs_ it changes nothing and the window stays
    // open with its boxes empty.
    Goster();
}

// Copies the record held in rs_ to the boxes without asking the database again, which is what lets
// cmdCancel_Click use it to drop unsaved typing.
void frmFirma::Goster()
{
    if (!rs_ || rs_->bof() || rs_->eof())
        return;
    const std::pair<QLineEdit*, const char*> alanlar[] = {
        {txtKurulusKod, "Kuruluskod"}, {txtVergiKimlikNo, "VergiKimlikNo"}, {txtSoyadi, "Soyadi"},
        {txtAdi, "Adi"}, {txtBabaAdi, "BabaAdi"}, {txtAdres, "Adres"}, {txtIlce, "Ilce"},
        {txtPostaKod, "PostaKod"}, {txtFaturaSeri, "FaturaSeri"}, {txtSozlesmeSeri, "SozlesmeSeri"}};
    // A null column becomes an empty box.
    for (const auto& [kutu, kolon] : alanlar)
        kutu->setText(rs_->value(QString::fromLatin1(kolon)).toString());

    // Only listed positions can be shown; anything else shows the default entry.
    const QVariant tur = rs_->value(QStringLiteral("Tur"));
    const long long t = tur.isNull() ? 0 : tur.toLongLong();
    // Tur 1 selects position 0 and Tur 2 position 1. Null, 0 or 3 falls back to position 1,
    // Kuruluş, the same entry Form_Load starts with.
    ui::setListIndex(cmbTur, t > 0 && t <= cmbTur->count() ? int(t - 1) : 1);

    const QVariant il = rs_->value(QStringLiteral("IlKod"));
    const long long k = il.isNull() ? 0 : il.toLongLong();
    // IlKod 6 selects position 5. Null, 0 or a code beyond the end of the list selects position
    // 33, the entry of code 34.
    cmbIl->setCurrentIndex(k > 0 && k <= cmbIl->count() ? int(k - 1) : 33);
}

// Only the captions change. A person's surname, first name and father's name share the boxes and
// columns that hold the three parts of a company title, so switching the type keeps what was
// typed.
void frmFirma::cmbTur_Click()
{
    const bool kisi = cmbTur->currentData().toInt() == 1;
    lblAlan[3]->setText(kisi ? QStringLiteral("Soyadı:") : QStringLiteral("Ünvan:"));
    lblAlan[4]->setText(kisi ? QStringLiteral("Adı:") : QStringLiteral("Ünvan Devam 1:"));
    lblAlan[5]->setText(kisi ? QStringLiteral("Baba Adı:") : QStringLiteral("Ünvan Devam 2:"));
}

void frmFirma::cmdUpdate_Click()
{
    FirmaBilgisi f;
    f.Kuruluskod = txtKurulusKod->text();
    f.VergiKimlikNo = txtVergiKimlikNo->text();
    // The reverse of the step in Goster: position 0 is stored as 1.
    f.Tur = cmbTur->currentIndex() + 1;
    f.Soyadi = txtSoyadi->text();
    f.Adi = txtAdi->text();
    f.BabaAdi = txtBabaAdi->text();
    f.Adres = txtAdres->text();
    f.Ilce = txtIlce->text();
    f.PostaKod = txtPostaKod->text();
    f.FaturaSeri = txtFaturaSeri->text();
    f.SozlesmeSeri = txtSozlesmeSeri->text();
    // With no province selected the position is -1 and 0 is stored, which Goster later shows as
    // its default entry.
    f.IlKod = cmbIl->currentIndex() + 1;
    try {
        FirmaKaydet(db::Baglanti(), f);
    } catch (const db::Error& e) {
        // The series stay as they were and the window stays open.
        ui::MsgBox(e.description(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("HATA"));
        return;
    }
    // These follow the write, so the program never works with a series that failed to be saved.
    // FirmaKaydedildi comes after both, so whatever it runs finds the new values.
    FirmaFaturaSeri = f.FaturaSeri;
    FirmaSozlesmeSeri = f.SozlesmeSeri;
    FirmaKaydedildi();
    ui::MsgBox(QStringLiteral("Bilgiler Kaydedildi."), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("Bilgi"));
    close();
}

// Puts back the values as they were loaded; the window stays open and nothing is written.
void frmFirma::cmdCancel_Click() { Goster(); }

// Leaves without saving and without asking about changed boxes.
void frmFirma::Command1_Click() { close(); }
