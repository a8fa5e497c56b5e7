/*
 * Shows, enters, changes and deletes customer rows, one at a time. kayitlariOku loads the register
 * into defter_, pos_ points at a row of it, and Goster fetches that row from Musteri by its number
 * and fills the fields. The two lookup boxes are fed from the same register by ComboDoldur, and a
 * lookup ends by moving pos_ and calling Goster. YeniKayit tells a new entry from a change and has
 * to be set before Kontrol runs, while AramaAktif keeps the boxes from starting lookups when code
 * writes to them. After a save or a delete the register is read again, the lists are refilled and
 * then a row is shown, in that order.
 */
#include "customers/frmMusteri.h"

#include "core/Genel.h"
#include "customers/MusteriKayit.h"
#include "customers/MusteriListeModeli.h"
#include "customers/frmBul.h"
#include "customers/rptEtiket.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Windows.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>


#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

// The three window states that KontrolDurum knows: no customer to show, an entry or change in
// progress, and a stored customer on display.
const QString kBos = QStringLiteral("Bos");
const QString kEdit = QStringLiteral("Edit");
const QString kNormal = QStringLiteral("Normal");

// Turns a database Null into an empty text, so that a field can show the value without a test of
// its own.
QString metin(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Holds the maker of the free invoice window. A static inside a function is built on first use, so
// another module may register its maker during start-up without depending on the order of
// initialisation. It returns a reference because SerbestFaturaPenceresiKaydet assigns through it;
// until then the maker is empty and tests as false.
SerbestFaturaPenceresi& serbestFatura()
{
    static SerbestFaturaPenceresi yap;
    return yap;
}

QIcon buyutec()
{
    QPixmap p(32, 32);
    // A new pixmap has undefined contents, so it is cleared before anything is painted on it.
    p.fill(Qt::transparent);
    QPainter r(&p);
    r.setRenderHint(QPainter::Antialiasing);
    r.setPen(QPen(QColor(40, 40, 40), 3.5, Qt::SolidLine, Qt::RoundCap));
    r.setBrush(QColor(200, 225, 250));
    r.drawEllipse(QPointF(13, 13), 8.5, 8.5);
    r.setPen(QPen(QColor(40, 40, 40), 5, Qt::SolidLine, Qt::RoundCap));
    // The handle starts where the ring ends: on the diagonal the outer edge of the ring lies at 13
    // + (8.5 + 1.75) * 0.707, about 20.2, which meets the start point 20.
    r.drawLine(QPointF(20, 20), QPointF(28, 28));
    return QIcon(p);
}

// Makes a drop-down whose width is reckoned from 8 characters and not from its longest entry, so a
// long customer name can't widen the window and the entries need not be measured.
QComboBox* liste(QWidget* ebeveyn, const char* ad)
{
    auto* c = ui::named<QComboBox>(ebeveyn, ad);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(8);
    return c;
}

QPushButton* dugme(QWidget* ebeveyn, const char* ad, const QString& yazi)
{
    auto* b = ui::named<QPushButton>(ebeveyn, ad, yazi);
    // Inside a dialog, push buttons are auto-default and Enter in a field would press one of them;
    // this turns that off.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Builds the widgets first, since all later steps fill them. The reference lists come before
// Goster, which turns stored codes into list positions, and the register comes before ComboDoldur,
// which copies it. A database error is reported and the window still opens.
frmMusteri::frmMusteri(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMusteri"));
    setWindowTitle(QStringLiteral("Müşteri Giriş"));
    kur();

    // Load: reference lists, the register, the lookup lists, the first customer.
    AramaAktif = true;
    // Both reads share one try: if the reference lists fail, the register is not read and defter_
    // stays null, which KayitSayisi and ComboDoldur treat as no customers.
    try {
        referanslariDoldur();
        kayitlariOku();
        // Customers the register had to leave out are reported here at opening; the later reads
        // after a save or delete do not repeat the message.
        if (!defter_->atlanan.empty())
            ui::MsgBox(AtlananMusteriMesaji(defter_->atlanan), ui::Buttons::Ok, ui::Icon::Exclamation,
                       QStringLiteral("Uyarı"));
    } catch (const db::Error& e) {
        ui::MsgBox(e.description(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("HATA"));
    }
    // Nothing is shown before a customer is: no province, nationality or representative.
    cmbIl->setCurrentIndex(-1);
    cmbUyruk->setCurrentIndex(-1);
    cmbVekilDurum->setCurrentIndex(-1);
    // Has to follow the line that clears cmbVekilDurum: an empty choice is not "Yok", so
    // vekilCerceve has just made the frame visible.
    Frame1->hide();
    ComboDoldur();
    Kontrol(false);
    Goster();
}

// Registers the maker of the free invoice window, replacing an earlier one. A window that is
// already open enables its menu command at its next showEvent.
void SerbestFaturaPenceresiKaydet(SerbestFaturaPenceresi yap) { serbestFatura() = std::move(yap); }

// Gives 0 while no register has been read, so the navigation buttons need no null test of their
// own.
long frmMusteri::KayitSayisi() const { return defter_ ? defter_->size() : 0; }

// Reads into a local first: if the database throws, the old register and pos_ stay as they were.
// On success pos_ goes to the first row, or to -1 for an empty table, so a caller that wants
// another row sets pos_ afterwards.
void frmMusteri::kayitlariOku()
{
    auto d = std::make_unique<MusteriDefteri>(MusteriDefteriOku(db::Baglanti()));
    defter_ = std::move(d);
    pos_ = defter_->size() > 0 ? 0 : -1;
}

// Reads a column of the row that Goster fetched. Without a record set or a current row, for
// example when the customer has been deleted meanwhile, it gives an invalid QVariant, which metin
// turns into an empty text and toInt into 0.
QVariant frmMusteri::kayitli(const char* alan) const
{
    if (!kayit_ || kayit_->eof() || kayit_->bof())
        return {};
    return kayit_->value(QString::fromLatin1(alan));
}

frmMusteri::~frmMusteri()
{
    // The children go after this window's members: nothing of theirs may call back now.
    AramaAktif = false;
    // The search is recursive, so it also reaches the editors inside cmbNo and cmbAd, which carry
    // this window's event filter.
    for (QObject* o : findChildren<QObject*>()) {
        QObject::disconnect(o, nullptr, this, nullptr);
        o->removeEventFilter(this);
    }
}

// Creates the widgets, the layout, the lookup models and the connections; database contents come
// later. The fixed lists are filled before the signals are connected, so filling them calls none
// of the handlers.
void frmMusteri::kur()
{
    auto* ana = new QVBoxLayout(this);
    ana->setContentsMargins(6, 2, 6, 6);
    ana->setSpacing(4);

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    mnuFaturaEk = menuBar->addAction(QStringLiteral("Sözleşmesiz Fatura Basımı"));
    mnuFaturaEk->setObjectName(QStringLiteral("mnuFaturaEk"));
    ana->setMenuBar(menuBar);

    auto* alan = new QGridLayout;
    alan->setHorizontalSpacing(6);
    alan->setVerticalSpacing(2);
    ana->addLayout(alan);
    // Running grid row. The last cell placed in a row uses satir++, the cells before it plain
    // satir: "Vergi Dairesi" and "Vergi Kimlik No" share row 4, and the address then lands in row
    // 5.
    int satir = 0;
    auto etiket = [this](const QString& yazi) { return new QLabel(yazi, this); };

    // Entry order is creation order, so the tab order follows the field table.
    txtMusteriNo = ui::textBox(this, "txtMusteriNo", 20);
    cmdKodBelirle = dugme(this, "cmdKodBelirle", QStringLiteral("?"));
    cmdKodBelirle->setFixedWidth(28);
    txtSoyadi = ui::textBox(this, "txtSoyadi", 20);
    txtAdi = ui::textBox(this, "txtAdi", 16);
    txtBabaAdi = ui::textBox(this, "txtBabaAdi", 16);
    txtVergiDairesi = ui::textBox(this, "txtVergiDairesi", 20);
    txtVergiKimlikNo = ui::textBox(this, "txtVergiKimlikNo", 10);
    txtAdres = ui::textBox(this, "txtAdres", 50);
    txtIlce = ui::textBox(this, "txtIlce", 15);
    txtPostaKod = ui::textBox(this, "txtPostaKod", 5);
    cmbIl = liste(this, "cmbIl");
    txtUlkeKod = ui::textBox(this, "txtUlkeKod", 3);
    txtTCKimlikNo = ui::textBox(this, "txtTCKimlikNo", 11);
    cmbUyruk = liste(this, "cmbUyruk");
    cmbHukukiBolum = liste(this, "cmbHukukiBolum");
    cmbHukukiYapi = liste(this, "cmbHukukiYapi");
    cmbVekilDurum = liste(this, "cmbVekilDurum");
    Frame1 = new QGroupBox(QStringLiteral("Vekil "), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    txtVekilVergiKimlikNo = ui::textBox(Frame1, "txtVekilVergiKimlikNo", 10);
    txtVekilSoyad = ui::textBox(Frame1, "txtVekilSoyad", 20);
    txtVekilad = ui::textBox(Frame1, "txtVekilad", 16);
    ui::setTypicalDigits({txtVergiKimlikNo, txtPostaKod, txtUlkeKod, txtTCKimlikNo, txtVekilVergiKimlikNo});
    ui::setTypicalText(txtMusteriNo, ui::typicalDigits(10));   // a customer number is a long integer

    auto* noSatiri = new QHBoxLayout;
    noSatiri->addWidget(txtMusteriNo, 1);
    noSatiri->addWidget(cmdKodBelirle);
    alan->addWidget(etiket(QStringLiteral("Müşteri Numarası:")), satir, 0);
    alan->addLayout(noSatiri, satir++, 1);
    alan->addWidget(etiket(QStringLiteral("Soyadı / Ünvan:")), satir, 0);
    alan->addWidget(txtSoyadi, satir++, 1, 1, 3);
    alan->addWidget(etiket(QStringLiteral("Adı / Ünvan Devam 1:")), satir, 0);
    alan->addWidget(txtAdi, satir++, 1, 1, 3);
    alan->addWidget(etiket(QStringLiteral("Baba Adı / Ünvan Devam 2:")), satir, 0);
    alan->addWidget(txtBabaAdi, satir++, 1, 1, 3);
    alan->addWidget(etiket(QStringLiteral("Vergi Dairesi:")), satir, 0);
    alan->addWidget(txtVergiDairesi, satir, 1);
    alan->addWidget(etiket(QStringLiteral("Vergi Kimlik No:")), satir, 2);
    alan->addWidget(txtVergiKimlikNo, satir++, 3);
    alan->addWidget(etiket(QStringLiteral("Adres:")), satir, 0);
    alan->addWidget(txtAdres, satir++, 1, 1, 3);
    alan->addWidget(etiket(QStringLiteral("İlçe:")), satir, 0);
    alan->addWidget(txtIlce, satir, 1);
    alan->addWidget(etiket(QStringLiteral("Posta Kodu:")), satir, 2);
    alan->addWidget(txtPostaKod, satir++, 3);
    alan->addWidget(etiket(QStringLiteral("İl:")), satir, 0);
    alan->addWidget(cmbIl, satir, 1);
    alan->addWidget(etiket(QStringLiteral("Ülke Kodu:")), satir, 2);
    alan->addWidget(txtUlkeKod, satir++, 3);
    alan->addWidget(etiket(QStringLiteral("TC Kimlik No:")), satir, 0);
    alan->addWidget(txtTCKimlikNo, satir, 1);
    alan->addWidget(etiket(QStringLiteral("Uyruk:")), satir, 2);
    alan->addWidget(cmbUyruk, satir++, 3);
    alan->addWidget(etiket(QStringLiteral("Hukuki Yapı:")), satir, 0);
    alan->addWidget(cmbHukukiBolum, satir, 1);
    alan->addWidget(cmbHukukiYapi, satir++, 2, 1, 2);
    alan->addWidget(etiket(QStringLiteral("Vekil Durumu:")), satir, 0);
    alan->addWidget(cmbVekilDurum, satir++, 1);

    auto* vekil = new QGridLayout(Frame1);
    vekil->setContentsMargins(6, 2, 6, 4);
    vekil->setHorizontalSpacing(4);
    vekil->addWidget(new QLabel(QStringLiteral("Vergi Kimlik No:"), Frame1), 0, 0);
    vekil->addWidget(txtVekilVergiKimlikNo, 0, 1);
    vekil->addWidget(new QLabel(QStringLiteral("Soyadı:"), Frame1), 0, 2);
    vekil->addWidget(txtVekilSoyad, 0, 3);
    vekil->addWidget(new QLabel(QStringLiteral("Adı:"), Frame1), 0, 4);
    vekil->addWidget(txtVekilad, 0, 5);
    // Spare width is split 2:3:3 between the tax number, the surname and the first name; the label
    // columns get no share.
    vekil->setColumnStretch(1, 2);
    vekil->setColumnStretch(3, 3);
    vekil->setColumnStretch(5, 3);
    // Hiding the frame must not make the window jump.
    QSizePolicy sp = Frame1->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    Frame1->setSizePolicy(sp);
    alan->addWidget(Frame1, satir++, 0, 1, 4);
    alan->setColumnStretch(1, 1);
    alan->setColumnStretch(3, 1);

    frmSearch = new QGroupBox(QStringLiteral("Bilgi Arama"), this);
    frmSearch->setObjectName(QStringLiteral("frmSearch"));
    cmbNo = liste(frmSearch, "cmbNo");
    cmbAd = liste(frmSearch, "cmbAd");
    auto* arama = new QHBoxLayout(frmSearch);
    arama->setContentsMargins(6, 2, 6, 4);
    arama->addWidget(new QLabel(QStringLiteral("No:"), frmSearch));
    arama->addWidget(cmbNo, 1);
    arama->addWidget(new QLabel(QStringLiteral("Soyad, Ad:"), frmSearch));
    arama->addWidget(cmbAd, 3);
    sp = frmSearch->sizePolicy();
    // cmdNew_Click hides this box during an entry; keeping its space stops the buttons below from
    // moving up.
    sp.setRetainSizeWhenHidden(true);
    frmSearch->setSizePolicy(sp);
    ana->addWidget(frmSearch);

    lblDurum = new QLabel(this);
    lblDurum->setObjectName(QStringLiteral("lblDurum"));
    ana->addWidget(lblDurum);

    cmdFirst = dugme(this, "cmdFirst", QStringLiteral("İlk Kayıt"));
    cmdPrev = dugme(this, "cmdPrev", QStringLiteral("Önceki"));
    cmdNext = dugme(this, "cmdNext", QStringLiteral("Sonraki"));
    cmdLast = dugme(this, "cmdLast", QStringLiteral("Son Kayıt"));
    // A picture button: the theme's find icon, or a magnifier drawn here where there is none.
    cmdAra = dugme(this, "cmdAra", QString());
    cmdAra->setIcon(QIcon::fromTheme(QStringLiteral("edit-find"), buyutec()));
    cmdAra->setToolTip(QStringLiteral("Bul"));
    // The button has no text, so a screen reader needs this name to announce it.
    cmdAra->setAccessibleName(QStringLiteral("Bul"));
    cmdEtiket = dugme(this, "cmdEtiket", QStringLiteral("Etiket Yazdır"));
    cmdEdit = dugme(this, "cmdEdit", QStringLiteral("&Değiştir"));
    cmdNew = dugme(this, "cmdNew", QStringLiteral("&Yeni Kayıt"));
    cmdSave = dugme(this, "cmdSave", QStringLiteral("&Kaydet"));
    cmdCancel = dugme(this, "cmdCancel", QStringLiteral("&Vazgeç"));
    cmdSil = dugme(this, "cmdSil", QStringLiteral("Sil"));
    cmdExit = dugme(this, "cmdExit", QStringLiteral("&Çıkış"));
    auto* gezinti = new QHBoxLayout;
    for (QPushButton* b : {cmdFirst, cmdPrev, cmdNext, cmdLast, cmdAra, cmdEtiket})
        gezinti->addWidget(b);
    ana->addLayout(gezinti);
    auto* kayit = new QHBoxLayout;
    for (QPushButton* b : {cmdNew, cmdEdit, cmdSave, cmdCancel, cmdSil, cmdExit})
        kayit->addWidget(b);
    ana->addLayout(kayit);
    ana->addStretch(1);

    // The lookup lists: models, no completer (a typed name does nothing until chosen),
    // uniform rows so that the drop-down opens at once over many customers.
    noModel_ = new MusteriListeModeli(this);
    adModel_ = new MusteriListeModeli(this);
    // Both boxes get the same treatment, each with its own model.
    for (auto [c, m] : {std::pair{cmbNo, noModel_}, std::pair{cmbAd, adModel_}}) {
        // Must come first: the line edit used by the completer, filter and disconnect calls below
        // exists only once the box is editable.
        c->setEditable(true);
        // Otherwise Enter would add the typed text to the list as a new entry.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);
        c->setModel(m);
        if (auto* v = qobject_cast<QListView*>(c->view()))
            v->setUniformItemSizes(true);
        // Enter can arrive at the box or at its editor, so both are filtered; the loss of focus is
        // taken from the box alone.
        c->lineEdit()->installEventFilter(this);
        c->installEventFilter(this);
        // The list's own Enter and end-of-edit handling would pick the first entry with the
        // typed text (a namesake) and scan every entry; the window's lookups take their place.
        QObject::disconnect(c->lineEdit(), SIGNAL(editingFinished()), c, nullptr);
        QObject::disconnect(c->lineEdit(), SIGNAL(returnPressed()), c, nullptr);
    }
    cmbNo->lineEdit()->setObjectName(QStringLiteral("cmbNoText"));
    cmbAd->lineEdit()->setObjectName(QStringLiteral("cmbAdText"));

    // The stored code is the position plus 1. Goster relies on this when it picks an entry, so a
    // new nationality has to continue the sequence.
    cmbUyruk->addItem(QStringLiteral("TC"), 1);
    cmbUyruk->addItem(QStringLiteral("Yabancı"), 2);
    // Here position and stored code are the same, 0 for "Yok" up to 4 for "Vekil". Goster and
    // cmdSave_Click use the index as the code, so the order of these entries must not change.
    int kod = 0;
    for (const char* v : {"Yok", "Veli", "Vasi", "Kayyım", "Vekil"})
        cmbVekilDurum->addItem(QString::fromUtf8(v), kod++);

    for (QLineEdit* t : {txtAdi, txtAdres, txtBabaAdi, txtIlce, txtPostaKod, txtSoyadi, txtTCKimlikNo,
                         txtUlkeKod, txtVergiDairesi, txtVergiKimlikNo}) {
        const QString ad = t->objectName();
        ui::onFocusIn(t, [this, ad] { MetinSec(this, ad); });
    }

    // Leaving the number box checks it; "Vazgeç" and "?" do not wait for that check.
    ui::setValidator(txtMusteriNo, [this] { return numaraDogrula(); });
    ui::setCausesValidation(cmdCancel, false);
    ui::setCausesValidation(cmdKodBelirle, false);

    connect(cmdFirst, &QPushButton::clicked, this, [this] { cmdFirst_Click(); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { cmdPrev_Click(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdLast, &QPushButton::clicked, this, [this] { cmdLast_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdSil, &QPushButton::clicked, this, [this] { cmdSil_Click(); });
    connect(cmdAra, &QPushButton::clicked, this, [this] { cmdAra_Click(); });
    connect(cmdEtiket, &QPushButton::clicked, this, [this] { cmdEtiket_Click(); });
    connect(cmdKodBelirle, &QPushButton::clicked, this, [this] { cmdKodBelirle_Click(); });
    connect(mnuFaturaEk, &QAction::triggered, this, [this] { mnuFaturaEk_Click(); });

    // This and the next signal fire on changes made from code too, which Goster needs to get the
    // second list filled.
    connect(cmbHukukiBolum, &QComboBox::currentIndexChanged, this, [this] { hukukiYapiDoldur(); });
    connect(cmbVekilDurum, &QComboBox::currentIndexChanged, this, [this] { vekilCerceve(); });
    // activated comes from a choice by the user and not from setCurrentIndex, so showing a
    // customer does not start a lookup.
    connect(cmbNo, &QComboBox::activated, this, [this] { numaraBul(); });
    // The chosen position is kept because the text alone can't tell two customers with the same
    // name apart.
    connect(cmbAd, &QComboBox::activated, this, [this](int i) {
        adSecili_ = i;
        adBul();
    });
    // textEdited reports typing and not texts set from code. Typing over a chosen name drops the
    // choice, so Enter does not fetch the customer picked before.
    connect(cmbAd->lineEdit(), &QLineEdit::textEdited, this, [this] { adSecili_ = -1; });

    // The free invoice window belongs to the invoices; until it exists the command waits.
    mnuFaturaEk->setEnabled(static_cast<bool>(serbestFatura()));
}

// Places the window at its first showing only, so one that the user has moved stays where it is
// when shown again. The menu command is checked each time, as the invoice maker may have been
// registered after this window was built.
void frmMusteri::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (ilkGosterim_) {
        ilkGosterim_ = false;
        FormOrtala(this, 7635, 8190);
    }
    mnuFaturaEk->setEnabled(static_cast<bool>(serbestFatura()));
}

// Fills the province and legal-status lists, and lets a db::Error pass to the caller. The
// provinces must come in code order, because Goster finds an entry by position: code 34 is
// expected at index 33, which holds as long as the codes run from 1 without a gap.
void frmMusteri::referanslariDoldur()
{
    db::Connection& c = db::Baglanti();
    auto il = c.query(QStringLiteral("SELECT IlKod, Il FROM Il_Trafik_Kodu ORDER BY IlKod"));
    cmbIl->clear();
    for (il->moveFirst(); !il->eof(); il->moveNext())
        cmbIl->addItem(metin(il->value(1)), il->value(0));

    // The legal-status table is delivered and never written: read it once.
    auto hd = c.query(QStringLiteral("SELECT Kategori, DurumKod, Durum FROM HukukiDurum"));
    hukuki_.clear();
    cmbHukukiBolum->clear();
    QStringList kategoriler;
    for (hd->moveFirst(); !hd->eof(); hd->moveNext()) {
        hukuki_.push_back({metin(hd->value(0)), hd->value(1).toInt(), metin(hd->value(2))});
        // The table repeats a category for each of its statuses; the list takes it once, in the
        // order of first appearance.
        if (!kategoriler.contains(hukuki_.back().kategori))
            kategoriler << hukuki_.back().kategori;
    }
    cmbHukukiBolum->addItems(kategoriler);
    // Adding entries to an empty box selects the first one. Clearing the choice also empties
    // cmbHukukiYapi through hukukiYapiDoldur.
    cmbHukukiBolum->setCurrentIndex(-1);
}

// Rebuilds the list of statuses for the chosen category, with the status code as item data. It
// runs whenever the category changes, so code that sets both boxes must set the category first, or
// its status choice is lost. Without a category the list stays empty.
void frmMusteri::hukukiYapiDoldur()
{
    cmbHukukiYapi->clear();
    const QString kategori = cmbHukukiBolum->currentText();
    if (cmbHukukiBolum->currentIndex() < 0)
        return;
    for (const HukukiSatir& h : hukuki_)
        if (h.kategori == kategori)
            cmbHukukiYapi->addItem(h.durum, h.kod);
    // The first entry would otherwise count as chosen and be saved without the user having picked
    // it.
    cmbHukukiYapi->setCurrentIndex(-1);
}

// Shows the representative's fields for any kind but "Yok". No choice at all also shows them, so a
// stored code outside the list does not hide the data that goes with it.
void frmMusteri::vekilCerceve()
{
    Frame1->setVisible(cmbVekilDurum->currentText() != QLatin1String("Yok"));
}

// Setting the kind from code moves the frame too, also when the entry does not change.
void frmMusteri::vekilSec(int sira)
{
    cmbVekilDurum->setCurrentIndex(sira);
    vekilCerceve();
}

// Refills both lookup lists from the register. It also puts pos_ back on the first row, so a
// caller that wants to show another customer must set pos_ after this call, as cmdSave_Click does.
void frmMusteri::ComboDoldur()
{
    // Every customer, with a 32-bit running index: no cap on the lists.
    std::vector<QString> numaralar, adlar;
    if (defter_ && defter_->size() > 0) {
        numaralar.reserve(defter_->no.size());
        for (qint32 no : defter_->no)
            numaralar.push_back(QString::number(no));
        // A copy, because the list takes the names over while the register keeps its own.
        adlar = defter_->ad;
        pos_ = 0;
    }
    // Item data 0, 1, 2 and so on: register row 7 carries 7 in both lists, wherever its name
    // stands. adBul uses that value as a position in the number list, so the numbers have to stay
    // in register order.
    std::vector<int> noVeri(numaralar.size());
    std::iota(noVeri.begin(), noVeri.end(), 0);

    AramaAktif = false;   // the reset sets the boxes' texts: no lookup from that
    adModel_->doldurSirali(std::move(adlar), noVeri);
    // noVeri is moved here and therefore has to be used for the names first.
    noModel_->doldur(std::move(numaralar), std::move(noVeri));
    cmbNo->setCurrentIndex(-1);
    cmbAd->setCurrentIndex(-1);
    adSecili_ = -1;
    // Switches lookups on whatever they were before, unlike Goster, which restores the earlier
    // value.
    AramaAktif = true;
}

// Shows the customer at pos_ and puts the window in the normal state. The row is fetched afresh
// each time, so calling this also discards typed changes, which is how cmdCancel_Click works.
// Without a row only a new entry or closing the window is left to the user.
void frmMusteri::Goster()
{
    Kontrol(false);
    if (!satirVar()) {
        kayit_.reset();
        KontrolDurum(kBos);
        return;
    }
    try {
        kayit_ = db::Baglanti().query(QStringLiteral("SELECT * FROM Musteri WHERE MusteriNo = ?"),
                                      {qlonglong(defter_->no[size_t(pos_)])});
    } catch (const db::Error& e) {
        // The record set of the previous customer must not survive a failed read: cmdSave_Click
        // falls back on stored codes from it and would mix two customers. The fields below come
        // out empty instead.
        kayit_.reset();
        ui::MsgBox(e.description(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("HATA"));
    }
    auto v = [this](const char* alan) { return metin(kayitli(alan)); };
    txtMusteriNo->setText(v("MusteriNo"));
    txtVergiKimlikNo->setText(v("VergiKimlikNo"));
    txtVergiDairesi->setText(v("VergiDairesi"));
    txtSoyadi->setText(v("Soyadi"));
    txtAdi->setText(v("Adi"));
    txtBabaAdi->setText(v("BabaAdi"));
    txtAdres->setText(v("Adres"));
    txtIlce->setText(v("Ilce"));
    txtPostaKod->setText(v("PostaKod"));

    // Restored and not simply switched on, because numaraBul calls this with lookups already off
    // and counts on them staying off.
    const bool onceki = AramaAktif;
    AramaAktif = false;
    cmbNo->setEditText(txtMusteriNo->text());
    // The choice is cleared before the text is set, as changing the index rewrites the text of an
    // editable box.
    cmbAd->setCurrentIndex(-1);
    cmbAd->setEditText(ListeAdi(v("HukukiDurum"), txtAdi->text(), txtSoyadi->text()));
    adSecili_ = -1;
    AramaAktif = onceki;

    // Codes outside the lists (rows this window did not write) show no entry, and a
    // change keeps them as stored.
    const int ilKod = kayitli("IlKod").toInt();
    // Province code to position: 34 gives 33. A missing or zero code also gives 33, the default
    // that bosalt sets for a new customer, while a code beyond the list ends as no entry on the
    // next line.
    const int ilSira = ilKod > 0 ? ilKod - 1 : 33;
    cmbIl->setCurrentIndex(ilSira < cmbIl->count() ? ilSira : -1);
    txtUlkeKod->setText(v("UlkeKod"));
    txtTCKimlikNo->setText(v("TCKimlikNo"));
    const int uyruk = kayitli("Uyruk").toInt();
    // Codes 1 and 2 give positions 0 and 1, a missing code gives 0, and a code such as 3 gives no
    // entry.
    cmbUyruk->setCurrentIndex(uyruk > 0 ? (uyruk <= cmbUyruk->count() ? uyruk - 1 : -1) : 0);
    const QVariant vekil = kayitli("VekilDurum");
    // Null is kept apart from 0, because 0 is a real code here, "Yok".
    const int vekilKod = vekil.isNull() ? -1 : vekil.toInt();
    vekilSec(vekilKod >= 0 && vekilKod < cmbVekilDurum->count() ? vekilKod : -1);
    txtVekilVergiKimlikNo->setText(v("VekilVergiKimlik"));
    txtVekilSoyad->setText(v("VekilSoyadi"));
    txtVekilad->setText(v("VekilAdi"));

    // Rows count from 1 for the user: pos_ 0 among 120 customers reads "Kayıt: 1/120".
    lblDurum->setText(QStringLiteral("Kayıt: %1/%2").arg(pos_ + 1).arg(defter_->size()));

    const QString hd = v("HukukiDurum");
    const HukukiSatir* bulunan = nullptr;
    // Tested as text first, since an empty value would convert to 0 and could match a status with
    // that code.
    if (!hd.isEmpty()) {
        const int kod = hd.toInt();
        for (const HukukiSatir& h : hukuki_)
            if (h.kod == kod) {
                bulunan = &h;
                break;
            }
    }
    if (bulunan) {
        // The category goes first: changing it makes hukukiYapiDoldur fill the second list, and
        // only then can the code be found there.
        cmbHukukiBolum->setCurrentIndex(cmbHukukiBolum->findText(bulunan->kategori));
        cmbHukukiYapi->setCurrentIndex(cmbHukukiYapi->findData(bulunan->kod));
    } else {
        cmbHukukiBolum->setCurrentIndex(-1);
        cmbHukukiYapi->setCurrentIndex(-1);
    }

    Kontrol(false);
    KontrolDurum(kNormal);
}

// The fields that Kontrol switches on and off together; a new data field belongs here too. The
// lookup boxes are left out because KontrolDurum governs them.
std::vector<QWidget*> frmMusteri::veriKontrolleri() const
{
    return {txtMusteriNo, txtSoyadi, txtAdi, txtBabaAdi, txtVergiDairesi, txtVergiKimlikNo, txtAdres,
            txtIlce, txtPostaKod, cmbIl, txtUlkeKod, txtTCKimlikNo, cmbUyruk, cmbHukukiBolum,
            cmbHukukiYapi, cmbVekilDurum, txtVekilVergiKimlikNo, txtVekilSoyad, txtVekilad};
}

// Enables or disables the data fields and sets the lock on the number, which can be typed for a
// new customer only. With YeniKayit at 1 it also puts the defaults in province, nationality and
// representative, so YeniKayit must be 0 before this runs over a stored customer, or its values on
// screen are replaced.
void frmMusteri::Kontrol(bool etkin)
{
    for (QWidget* w : veriKontrolleri())
        w->setEnabled(etkin);
    if (YeniKayit != 1) {
        ui::setLocked(txtMusteriNo, true);
    } else {
        // If the province list is shorter than that, or could not be read, no entry is chosen.
        cmbIl->setCurrentIndex(33 < cmbIl->count() ? 33 : -1);
        cmbUyruk->setCurrentIndex(0);
        vekilSec(0);
        ui::setLocked(txtMusteriNo, false);
    }
}

// Sets the buttons and lookup boxes for one of the three states. Since duzenlemede reads the save
// button, this is also what begins and ends edit mode. The edit state leaves the lookup boxes,
// search and label buttons as they were; lookups and search refuse by themselves while a record is
// open.
void frmMusteri::KontrolDurum(const QString& durum)
{
    const std::vector<QPushButton*> hepsi{cmdFirst, cmdPrev, cmdNext, cmdLast, cmdEdit, cmdNew,
                                          cmdSave, cmdCancel, cmdSil, cmdAra, cmdEtiket, cmdKodBelirle};
    if (durum == kBos) {
        for (QPushButton* b : hepsi)
            b->setEnabled(false);
        cmdNew->setEnabled(true);
        cmbNo->setEnabled(false);
        cmbAd->setEnabled(false);
    } else if (durum == kEdit) {
        for (QPushButton* b : {cmdNew, cmdEdit, cmdSil, cmdFirst, cmdPrev, cmdNext, cmdLast})
            b->setEnabled(false);
        cmdSave->setEnabled(true);
        cmdCancel->setEnabled(true);
        // A number can be proposed for a new customer only, since that of a stored one is locked.
        if (YeniKayit == 1)
            cmdKodBelirle->setEnabled(true);
    } else if (durum == kNormal) {
        for (QPushButton* b : hepsi)
            b->setEnabled(true);
        cmdSave->setEnabled(false);
        cmdCancel->setEnabled(false);
        cmdKodBelirle->setEnabled(false);
        cmbNo->setEnabled(true);
        cmbAd->setEnabled(true);
    }
    cmdExit->setEnabled(true);
}

// Prepares the fields for a new customer: texts emptied, country, province, nationality and
// representative at their defaults, and no legal status.
void frmMusteri::bosalt()
{
    for (QLineEdit* t : {txtMusteriNo, txtVergiDairesi, txtVergiKimlikNo, txtSoyadi, txtAdi, txtBabaAdi,
                         txtAdres, txtIlce, txtPostaKod, txtTCKimlikNo, txtVekilVergiKimlikNo, txtVekilSoyad,
                         txtVekilad})
        t->clear();
    txtUlkeKod->setText(QStringLiteral("TR"));
    cmbIl->setCurrentIndex(33 < cmbIl->count() ? 33 : -1);
    cmbUyruk->setCurrentIndex(0);
    vekilSec(0);
    cmbHukukiBolum->setCurrentIndex(-1);
    cmbHukukiYapi->clear();
}

// The save button serves as the flag for edit mode, so the two can't disagree. Disabling cmdSave
// for some other reason would let lookups replace a record being edited.
bool frmMusteri::duzenlemede() const { return cmdSave->isEnabled(); }

// A lookup may not drop a record being entered or changed: the one that would show
// another customer is refused and the boxes go back to the customer in hand.
bool frmMusteri::aramaDuzenlemedeReddet(const QString& hedefNo)
{
    // False lets the lookup go on; true means it has been dealt with here and must stop.
    if (!duzenlemede())
        return false;
    const MusteriNoSonuc hedef = MusteriNoCoz(hedefNo);
    const MusteriNoSonuc eldeki = MusteriNoCoz(txtMusteriNo->text());
    // Asking for the customer already in hand brings no warning, for instance when the focus
    // merely leaves an unchanged number box. A new entry has no stored customer yet, so any lookup
    // counts as a different one.
    const bool ayni = YeniKayit != 1 && hedef.durum == MusteriNoDurum::Gecerli
                      && eldeki.durum == MusteriNoDurum::Gecerli && hedef.deger == eldeki.deger;
    if (!ayni)
        ui::MsgBox(DuzenlemeUyarisi(), ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Uyarı"));
    cmbNo->setEditText(txtMusteriNo->text());
    cmbAd->setCurrentIndex(-1);
    cmbAd->setEditText(ListeAdi(metin(kayitli("HukukiDurum")), txtAdi->text(), txtSoyadi->text()));
    adSecili_ = -1;
    return true;
}

QString frmMusteri::DuzenlemeUyarisi()
{
    return QStringLiteral("Kayıt üzerinde değişiklik yapılıyor. Önce Kaydet ya da Vazgeç ile bitiriniz.");
}

// Looks up the number in cmbNo and shows that customer. A number that is malformed or not in the
// register brings a message and then the first customer. While a record is being edited,
// aramaDuzenlemedeReddet handles the request and pos_ stays.
void frmMusteri::numaraBul()
{
    if (!AramaAktif || !defter_)
        return;
    // The message boxes below take the focus from the lookup box, and that loss of focus would
    // call this method again.
    AramaAktif = false;
    const QString aranan = cmbNo->currentText();
    if (!aramaDuzenlemedeReddet(aranan)) {
        const MusteriNoSonuc no = MusteriNoCoz(aranan);
        const long satir = no.durum == MusteriNoDurum::Gecerli ? defter_->bul(no.deger) : -1;
        if (satir < 0) {
            ui::MsgBox(QStringLiteral("Aranan Kayıt Bulunamadı!"), ui::Buttons::Ok, ui::Icon::Critical,
                       QStringLiteral("Arama"));
            pos_ = defter_->size() > 0 ? 0 : -1;
        } else {
            pos_ = satir;
        }
        Goster();
    }
    AramaAktif = true;
}

// Shows the customer picked in the name list; a name that was merely typed has no choice behind it
// and does nothing. The way goes from list position to running index to number: if the third name
// carries 120, the number at position 120 is looked up through numaraBul.
void frmMusteri::adBul()
{
    if (!AramaAktif || adSecili_ < 0 || adSecili_ >= adModel_->satirSayisi())
        return;
    // The name entry's item data is the running index that its number entry carries too.
    const int indeks = adModel_->veri(adSecili_);
    // The choice is used up before the lookup, so the box losing the focus afterwards does not
    // repeat it.
    adSecili_ = -1;
    if (indeks < 0 || indeks >= noModel_->satirSayisi())
        return;
    const QString no = noModel_->metin(indeks);
    if (duzenlemede()) {
        // Off for the time of the warning, whose change of focus would start another lookup.
        AramaAktif = false;
        aramaDuzenlemedeReddet(no);
        AramaAktif = true;
        return;
    }
    cmbNo->setEditText(no);
    numaraBul();
}

// Shows a customer by number from code, by the same path as a typed number, including the refusal
// during editing. Lookups are switched on first because numaraBul returns at once while they are
// off.
void frmMusteri::KisiBul(qint32 musteriNo)
{
    cmbNo->setEditText(QString::number(musteriNo));
    AramaAktif = true;
    numaraBul();
}

// Accepts the number with true; otherwise it shows the message for that kind of error, puts the
// focus back in the box and gives false.
bool frmMusteri::numaraDogrula()
{
    // Only a number being typed is checked; a shown or locked number is the stored one.
    if (!txtMusteriNo->isEnabled() || ui::isLocked(txtMusteriNo))
        return true;
    const MusteriNoSonuc s = MusteriNoCoz(txtMusteriNo->text());
    if (s.durum == MusteriNoDurum::Gecerli)
        return true;
    ui::MsgBox(MusteriNoMesaji(s.durum), ui::Buttons::Ok, ui::Icon::Critical, MusteriNoBaslik());
    txtMusteriNo->setFocus();
    return false;
}

// Starts the lookups on Enter or when the focus leaves a lookup box. Enter is consumed, so neither
// the box nor an enclosing dialog acts on it as well; the loss of focus is passed on, since the
// box has to process it too.
bool frmMusteri::eventFilter(QObject* watched, QEvent* event)
{
    const bool noKutusu = watched == cmbNo || watched == cmbNo->lineEdit();
    const bool adKutusu = watched == cmbAd || watched == cmbAd->lineEdit();
    if (noKutusu || adKutusu) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                if (noKutusu)
                    numaraBul();
                else
                    adBul();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && (watched == cmbNo || watched == cmbAd)) {
            // The list itself has the focus; its editor only hears of it.
            auto* f = static_cast<QFocusEvent*>(event);
            // Opening the drop-down also takes the focus from the box, but the user is then still
            // choosing.
            if (f->reason() != Qt::PopupFocusReason) {
                if (noKutusu)
                    numaraBul();
                else
                    adBul();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Moving before the first row or past the last comes back to it.
void frmMusteri::cmdFirst_Click()
{
    pos_ = KayitSayisi() > 0 ? 0 : -1;
    Goster();
}

void frmMusteri::cmdPrev_Click()
{
    if (pos_ > 0)
        --pos_;
    // Called even when pos_ has not moved, which refreshes the row from the database.
    Goster();
}

void frmMusteri::cmdNext_Click()
{
    // With 5 customers and pos_ 4 the sum 5 is not below 5, so the last row stays; an empty
    // register with pos_ -1 stops at the first test.
    if (pos_ >= 0 && pos_ + 1 < KayitSayisi())
        ++pos_;
    Goster();
}

void frmMusteri::cmdLast_Click()
{
    // For an empty register this gives -1, the value for no row.
    pos_ = KayitSayisi() - 1;
    Goster();
}

void frmMusteri::cmdEdit_Click()
{
    // Has to come before Kontrol, which would otherwise put the defaults for a new customer over
    // the values shown.
    YeniKayit = 0;
    Kontrol(true);
    KontrolDurum(kEdit);
    txtSoyadi->setFocus();
}

void frmMusteri::cmdNew_Click()
{
    frmSearch->hide();
    // Set before Kontrol, which unlocks the number box on the strength of it. pos_ is left alone,
    // so "Vazgeç" returns to the customer shown before.
    YeniKayit = 1;
    bosalt();
    Kontrol(true);
    // The focus goes to the number box before the pressed button is disabled, or it would
    // pass through a control that makes the empty box check itself.
    txtMusteriNo->setFocus();
    KontrolDurum(kEdit);
    txtMusteriNo->setFocus();
}

// Needs no copy of the old values: pos_ still points at the customer, and Goster fetches its
// stored row again. YeniKayit is reset first, as Goster calls Kontrol.
void frmMusteri::cmdCancel_Click()
{
    frmSearch->show();
    YeniKayit = 0;
    Goster();
    // Not on "Sil", which the state change leaves next in line.
    cmbNo->setFocus();
}

// Puts a proposed number in the box, where the user can still change it. If the database fails,
// the box keeps what it had.
void frmMusteri::cmdKodBelirle_Click()
{
    try {
        txtMusteriNo->setText(QString::number(SonrakiMusteriNo(db::Baglanti())));
    } catch (const db::Error& e) {
        ui::MsgBox(e.description(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("HATA"));
        return;
    }
    txtSoyadi->setFocus();
}

// Checks the number, gathers the fields into a record and has MusteriKaydet insert or update it. A
// failure returns before any state changes, so edit mode and the typed values remain. After a
// success the register and both lists are rebuilt and the saved customer is shown.
void frmMusteri::cmdSave_Click()
{
    const bool yeni = YeniKayit == 1;
    const MusteriNoSonuc no = MusteriNoCoz(txtMusteriNo->text());
    if (no.durum != MusteriNoDurum::Gecerli) {
        // Never reaches a statement: the box's own message, and the entry stays.
        ui::MsgBox(MusteriNoMesaji(no.durum), ui::Buttons::Ok, ui::Icon::Critical, MusteriNoBaslik());
        txtMusteriNo->setFocus();
        return;
    }
    // During a new entry kayit_ still holds the customer shown before, whose codes must not pass
    // into the new row.
    auto kayitliDeger = [&](const char* alan) { return yeni ? QVariant() : kayitli(alan); };

    MusteriKaydi k;
    k.MusteriNo = no.deger;
    k.VergiKimlikNo = txtVergiKimlikNo->text();
    k.Soyadi = txtSoyadi->text();
    k.Adi = txtAdi->text();
    k.BabaAdi = txtBabaAdi->text();
    k.Adres = txtAdres->text();
    k.Ilce = txtIlce->text();
    k.PostaKod = txtPostaKod->text();
    // Code and name of the province are taken from the same source, the list or the stored row, so
    // that they match.
    if (cmbIl->currentIndex() >= 0) {
        k.IlKod = cmbIl->currentData();
        k.Il_Ad = cmbIl->currentText();
    } else {
        k.IlKod = kayitliDeger("IlKod");
        k.Il_Ad = metin(kayitliDeger("Il_Ad"));
    }
    k.UlkeKod = txtUlkeKod->text();
    k.TCKimlikNo = txtTCKimlikNo->text();
    k.Uyruk = cmbUyruk->currentIndex() >= 0 ? cmbUyruk->currentData() : kayitliDeger("Uyruk");
    k.VekilDurum = cmbVekilDurum->currentIndex() >= 0 ? QVariant(cmbVekilDurum->currentIndex())
                                                       : kayitliDeger("VekilDurum");
    k.VekilVergiKimlik = txtVekilVergiKimlikNo->text();
    k.VekilSoyadi = txtVekilSoyad->text();
    k.VekilAdi = txtVekilad->text();
    k.VergiDairesi = txtVergiDairesi->text();
    // Three cases: a chosen status is saved, no category at all keeps the stored code, and a
    // category without a status leaves the record's own initial value.
    if (cmbHukukiYapi->currentIndex() >= 0)
        k.HukukiDurum = cmbHukukiYapi->currentData();
    else if (cmbHukukiBolum->currentIndex() < 0)
        k.HukukiDurum = kayitliDeger("HukukiDurum");   // a stored code the list cannot show

    // The customer to show afterwards: the saved one, or the one that already exists when a new
    // entry turns out to be a duplicate.
    qint32 gosterilecek = no.deger;
    try {
        const KayitSonucu s = MusteriKaydet(db::Baglanti(), k, yeni);
        switch (s.durum) {
        case KayitDurum::Eklendi:
        case KayitDurum::Degisti:
            break;
        case KayitDurum::CiftAranacak:
            ui::MsgBox(QStringLiteral("Bu Müşteri Daha Önce Kaydedilmiş"), ui::Buttons::Ok, ui::Icon::Critical);
            // A new entry gives way to the customer already on file: that one is shown and Goster
            // replaces the typed values.
            if (yeni) {
                gosterilecek = s.sahip;
                txtMusteriNo->setText(QString::number(s.sahip));
            }
            break;
        case KayitDurum::CiftNumara:
            // Thrown so that a number already taken ends in the same branch as a failed insert,
            // with the entry left open for correction.
            throw db::Error(QString());
        }
    } catch (const db::Error& e) {
        if (yeni) {
            ui::MsgBox(QStringLiteral("Kayıt Eklenemedi! Müşteri Numarasını Kontol Edin!"), ui::Buttons::Ok,
                       ui::Icon::Critical, QStringLiteral("Çift Müşteri Numarası"));
            txtMusteriNo->setFocus();
        } else {
            // The change was rolled back: the stored row and the typed values both stay.
            ui::MsgBox(e.description(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("HATA"));
        }
        return;
    }

    frmSearch->show();
    YeniKayit = 0;
    // The save stands even if this read fails. kayitlariOku then keeps the old register, in which
    // a new customer is not found.
    try {
        kayitlariOku();
    } catch (const db::Error& e) {
        ui::MsgBox(e.description(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("HATA"));
    }
    ComboDoldur();
    // Must follow ComboDoldur, which sets pos_ to the first row.
    pos_ = defter_ ? defter_->bul(gosterilecek) : -1;
    Goster();
    if (satirVar())
        KontrolDurum(kNormal);
    cmbNo->setFocus();
}

// Deletes the customer shown, unless contracts or invoices refer to it. Those counts are checked
// before the question, so the user is asked only when neither stands in the way. An error ends the
// method before the lists are touched.
void frmMusteri::cmdSil_Click()
{
    const MusteriNoSonuc no = MusteriNoCoz(txtMusteriNo->text());
    if (no.durum != MusteriNoDurum::Gecerli)
        return;
    try {
        if (SozlesmeSayisi(db::Baglanti(), no.deger) > 0) {
            ui::MsgBox(QStringLiteral("Müşterinin Ödünç Kaydı Var, Silinemez"), ui::Buttons::Ok, ui::Icon::Critical,
                       QStringLiteral("Uyarı"));
            return;
        }
        if (FaturaSayisi(db::Baglanti(), no.deger) > 0) {
            ui::MsgBox(QStringLiteral("Müşterinin Fatura Kaydı Var, Silinemez"), ui::Buttons::Ok, ui::Icon::Critical,
                       QStringLiteral("Uyarı"));
            return;
        }
        if (ui::MsgBox(QStringLiteral("Kayıt Silinecek! Onaylıyor musunuz?"), ui::Buttons::YesNo, ui::Icon::None,
                       QStringLiteral("Onay"))
            != ui::Answer::Yes)
            return;
        MusteriSil(db::Baglanti(), no.deger);
        kayitlariOku();
    } catch (const db::Error& e) {
        ui::MsgBox(e.description(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("HATA"));
        return;
    }
    // The fresh read has put pos_ on the first customer, so that one is shown after a delete; if
    // none is left, Goster switches to the empty state.
    ComboDoldur();
    Goster();
}

void frmMusteri::cmdAra_Click()
{
    if (duzenlemede()) {
        ui::MsgBox(DuzenlemeUyarisi(), ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Uyarı"));
        return;
    }
    // A local object with this window as parent: it is destroyed on return and leaves the parent's
    // list of children by itself, so it is not deleted twice.
    frmBul bul(this);
    ui::showModal(&bul);
}

// Prints the label for the number in the box, and does nothing when that is empty or not a valid
// number.
void frmMusteri::cmdEtiket_Click()
{
    if (txtMusteriNo->text().isEmpty())
        return;
    const MusteriNoSonuc no = MusteriNoCoz(txtMusteriNo->text());
    if (no.durum != MusteriNoDurum::Gecerli)
        return;
    EtiketYazdir(no.deger);
}

// Opens the free invoice window as a modal dialog, provided a customer number is shown and a maker
// is registered. The maker hands over a dialog that is owned here and deleted after closing; it
// may also return null, and then nothing opens.
void frmMusteri::mnuFaturaEk_Click()
{
    if (txtMusteriNo->text().isEmpty() || !serbestFatura())
        return;
    std::unique_ptr<QDialog> fatura(serbestFatura()(this));
    if (fatura)
        ui::showModal(fatura.get());
}
