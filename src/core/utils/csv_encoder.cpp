#include "core/utils/csv_encoder.h"

namespace nivora {

QString CsvEncoder::field(const QString& text) {
    const bool quoted = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                        text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) ||
                        text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' '));
    if (!quoted) {
        return text;
    }
    QString inner = text;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QByteArray CsvEncoder::encode(const QList<QStringList>& records) {
    QString text(QChar(0xFEFF));
    for (qsizetype index = 0; index < records.size(); ++index) {
        if (index > 0) {
            text += QStringLiteral("\r\n");
        }
        QStringList fields;
        fields.reserve(records.at(index).size());
        for (const QString& value : records.at(index)) {
            fields.append(field(value));
        }
        text += fields.join(QLatin1Char(','));
    }
    return text.toUtf8();
}

}  // namespace nivora
