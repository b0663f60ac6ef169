#include "toolkit/forms/PropertyValues.h"

#include "general/Conversion.h"

#include <cctype>

int ReadIntegerValue(const std::string& text) {
    try {
        return StrToInt(text);
    } catch (const EConvertError& error) {
        throw EDefinitionError(error.what());
    }
}

bool ReadBooleanValue(const std::string& text) {
    return ReadEnumValue<bool>(text, {{"True", true}, {"False", false}});
}

TColor ReadColorValue(const std::string& text) {
    if (text.size() == 7 && text[0] == '#') {
        unsigned value = 0;
        for (char c : text.substr(1)) {
            if (std::isxdigit(static_cast<unsigned char>(c)) == 0) {
                throw EDefinitionError("'" + text + "' is not a colour of the form #RRGGBB");
            }
            value = value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c))
                                                           ? c - '0'
                                                           : std::tolower(c) - 'a' + 10);
        }
        return TColor::FromPacked(value);
    }
    return ReadEnumValue<TColor>(text, {{"clBlack", clBlack},
                                        {"clWhite", clWhite},
                                        {"clGray", clGray},
                                        {"clSilver", clSilver},
                                        {"clMoneyGreen", clMoneyGreen},
                                        {"clWindowText", clWindowText},
                                        {"clBtnFace", clBtnFace}});
}
