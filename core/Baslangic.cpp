/*
 * Supplies the program's icon, captions and database path, and sets up the window icon and Qt's
 * Turkish texts. UygulamaHazirla needs an existing application object, because it makes the
 * translator a child of qApp.
 */
#include "core/Baslangic.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

bool AyarlarYuklendi = false;

QIcon ProgramSimgesi() { return QIcon(QStringLiteral(":/doruval/Doruval.png")); }

void UygulamaHazirla()
{
    QApplication::setWindowIcon(ProgramSimgesi());
    // Turkish whatever the machine's locale, as every other text of the program.
    auto* ceviri = new QTranslator(qApp);
    // A loaded translator lives as long as qApp, its parent; one that fails to load is deleted and
    // Qt's texts stay as they were.
    if (ceviri->load(QStringLiteral("qtbase_tr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(ceviri);
    else
        delete ceviri;
}

QString TasarimBasligi() { return QStringLiteral("Doruval Bilgi İşlem Sistemi"); }

QString CerceveBasligi(const QString& firmaAdi)
{
    return firmaAdi + QStringLiteral(" - YTL ") + QStringLiteral("Doruval Bilgi İşlem Sistemi. V.")
        + QString::number(SurumAna) + QStringLiteral(".") + QString::number(SurumAra);
}

QString VeritabaniYolu(const QString& klasor)
{
    return klasor.endsWith(u'/') ? klasor + QStringLiteral("doruval.mdb") : klasor + QStringLiteral("/doruval.mdb");
}
