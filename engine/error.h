#pragma once
// EngineError: what engine, device and report operations throw. The station's
// one error handler shows it; no exception ever crosses Qt code.
#include <QString>
#include <source_location>
#include <stdexcept>

namespace eng {

// Our error numbers. They follow the numbers the desktop engine used for the
// same conditions, so that a number in an operator's report means the same
// thing it always did.
enum ErrorNo : int {
    ErrFileNotFound = 1,        // a table, layout or file does not exist
    ErrFileInUse = 3,           // exclusive use refused: another handle has it open
    ErrVariableNotFound = 12,   // a global this station does not create
    ErrAliasNotFound = 13,      // no work area with that alias or number
    ErrNotATable = 15,          // damaged dBase file: header, size or record count wrong
    ErrEndOfFile = 5,           // record out of range
    ErrSyntax = 10,             // an expression that does not parse
    ErrInvalidArgument = 11,    // an argument value a function or form cannot work with
    ErrDataType = 9,            // wrong type for an operator or function; a value a field or server cannot hold
    ErrFieldNotFound = 47,      // no field of that name
    ErrMemoFile = 41,           // memo file missing or a memo pointer past its end
    ErrNumericOverflow = 39,    // an expression result out of range (division by zero, too long a text);
                                // a number a field cannot hold is ErrDataType
    ErrFileAccess = 102,        // cannot create, read or write a file
    ErrFileLockedByOther = 108, // table in use by another station or handle
    ErrRecordLocked = 109,      // record lock not granted after the retries
    ErrConnectivity = 1526,     // server statement failed (the driver's text follows)
    ErrConnectionInvalid = 1466,// connection handle not open
    ErrUpdateConflict = 1585,   // a row changed on the server since it was read
    ErrSettings = 1999,         // installation settings missing or wrong
    ErrReleasedObject = 1924,   // a form or control used after its release
    ErrDevice = 1429,           // serial or printer device failure
    ErrReport = 1881,           // report layout missing or damaged
    ErrMemberNotFound = 1734,   // a form has no control or member of that name
    ErrInternal = 2000,         // an unexpected failure inside our own code (not an engine condition)
};

class EngineError : public std::runtime_error {
public:
    EngineError(int number, const QString &message, const QString &statement = {},
                std::source_location where = std::source_location::current());

    int number() const { return m_number; }
    const QString &message() const { return m_message; }
    // The statement that failed: SQL text with secrets removed, or a short
    // description of the engine operation ("USE MADBF\etc.dbf EXCLUSIVE").
    const QString &statement() const { return m_statement; }
    // The program (event method, timer, start-up step) that ran it; set by
    // the guard when the thrower did not know it.
    const QString &program() const { return m_program; }
    void setProgram(const QString &p) { m_program = p; }
    int line() const { return m_line; }
    const char *sourceFile() const { return m_file; }

private:
    int m_number;
    QString m_message;
    QString m_statement;
    QString m_program;
    int m_line;
    const char *m_file;
};

} // namespace eng
