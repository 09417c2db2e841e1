#pragma once

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/database/database.h"
#include "core/utils/receipt_picker.h"
#include "features/expenses/data/expense_providers.h"
#include "features/expenses/domain/expense.h"
#include "support/fixture_school.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace nivora::testing {

// The fixture school (15 May 2025, 10:00) seen through a scope on its clock, for the expense
// tests: receipts land in the "receipts" folder beside its database, picked from a folder of
// outside files.
class ExpenseFixture {
public:
    ExpenseFixture() : scope(school.database(), school.folder(), school.clock()) {}

    ExpenseProviders& expenses() { return scope.expenses(); }
    Database& database() { return school.database(); }
    QString storage() const { return school.folder(); }

    // A file outside the storage folder, as the user finds it in the file dialog.
    QString outsideFile(const QString& name, const QByteArray& bytes = "receipt bytes") {
        writeFile(outside.file(name), bytes);
        return outside.file(name);
    }
    // What picking `name` stores: a copy in the receipts folder, by its stored path.
    QString pickReceipt(const QString& name, const QByteArray& bytes = "receipt bytes") {
        return ReceiptPicker::copyIn(outsideFile(name, bytes), storage(),
                                     ReceiptPicker::currentMicroseconds());
    }
    bool onDisk(const QString& storedPath) const {
        return QFile::exists(school.folder() + QStringLiteral("/") + storedPath);
    }

    // The id of the seeded category of that name.
    qint64 category(const QString& name) {
        return database().scalar(
            QStringLiteral("SELECT id FROM expense_categories WHERE name = ?;"), name);
    }

    // From now on every insert, update and delete on `table` fails as a full disk would:
    // triggers named "refuse_" + the statement's word + "_" + the table.
    void failWritesTo(const QString& table) {
        for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
            database().execute(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %1 ON %2"
                                              " BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;")
                                   .arg(QString::fromLatin1(event), table));
        }
    }

    FixtureSchool school;
    AppScope scope;
    TempFolder outside;
};

}  // namespace nivora::testing
