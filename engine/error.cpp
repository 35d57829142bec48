/*
 * Converts the message to UTF-8 for what() and keeps the Qt text, failed statement and throw site
 * as fields.
 */
#include "engine/error.h"

namespace eng {

EngineError::EngineError(int number, const QString &message, const QString &statement,
                         std::source_location where)
    : std::runtime_error(message.toStdString())
    , m_number(number)
    , m_message(message)
    , m_statement(statement)
    , m_line(int(where.line()))
    , m_file(where.file_name())
{
}

} // namespace eng
