/*
 * Builds the "Challan paper size" card: a combo listing each PrintPageSize with its database value
 * as item data. Choosing an item saves that data as the challan page format through SettingSaver.
 * reload reads the stored format back through PrintPageSize::fromDb and selects the item with the
 * matching data. It runs at construction, after a refused save and whenever the saver emits
 * settingsChanged.
 */
#include "features/settings/presentation/challan_paper_card.h"

#include "core/printing/print_page_size.h"
#include "features/settings/data/setting_saver.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace nivora {

ChallanPaperCard::ChallanPaperCard(SettingSaver& saver, QWidget* parent)
    : SectionCard(QStringLiteral("Challan paper size"),
                  QStringLiteral("Used by default when printing a challan. Choose \"half of A4\" "
                                 "if the office prints two challans to a sheet and cuts it. The "
                                 "print preview screen can still override this for one "
                                 "printout."),
                  parent),
      m_saver(saver),
      m_size(new QComboBox) {
    for (const PrintPageSize& size : PrintPageSize::values()) {
        // The database value is kept as item data, so saving and findData in reload use the same
        // string form.
        m_size->addItem(size.label(), size.dbValue());
    }
    m_size->setFixedWidth(260);
    setChild(m_size);
    connect(m_size, &QComboBox::activated, this, [this](int index) {
        if (!m_saver.save({.challanPageFormat = m_size->itemData(index).toString()})) {
            reload();
        }
    });
    connect(&m_saver, &SettingSaver::settingsChanged, this, &ChallanPaperCard::reload);
    reload();
}

void ChallanPaperCard::reload() {
    // The blocker sits outside the try, so both the normal selection and the fallback to no
    // selection are made silently.
    const QSignalBlocker blocker(m_size);
    try {
        // The stored text is passed through fromDb and then back through dbValue, so findData
        // compares against a value the combo was filled with.
        const PrintPageSize stored = PrintPageSize::fromDb(m_saver.current().challanPageFormat());
        m_size->setCurrentIndex(m_size->findData(stored.dbValue()));
    } catch (const std::exception&) {
        // Settings that cannot be read show nothing chosen; the page says why.
        m_size->setCurrentIndex(-1);
    }
}

}  // namespace nivora
