#include "ErrorText.h"

#include "NumberText.h"

std::string ErrorMessageOf(const std::exception_ptr& error)
{
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const ConversionError& conversion) {
        // what() would stop at a NUL pasted into the field.
        return conversion.Message();
    } catch (const std::exception& other) {
        return other.what();
    } catch (...) {
        return {};
    }
}

std::string WithFullStop(std::string message)
{
    // In UTF-8 a character beyond ASCII ends in a continuation byte, above
    // 0x2E like the character itself, so the last byte decides.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        message += '.';
    }
    return message;
}
