#include "tq/util/text/StringHelper.h"

#include "java/lang/StringBuffer.h"

namespace tq::util::text {

int32_t StringHelper::lastIndexOf(VMPtr<java::lang::String> s, char16_t c, int32_t from, int32_t to)
{
    for (int32_t i = to; i >= from; i--) {
        if (s->charAt(i) == c)
            return i;
    }
    return -1;
}

VMPtr<java::lang::String> StringHelper::printable(VMPtr<java::lang::String> s)
{
    static const char digits[] = "0123456789abcdef";
    VMPtr<java::lang::StringBuffer> text = java::lang::StringBuffer::newInstance()->init(s->length());
    for (int32_t i = 0; i < s->length(); i++) {
        char16_t c = s->charAt(i);
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            text->appendCString("\\x")->append(char16_t(digits[c >> 4]));
            text->append(char16_t(digits[c & 0xF]));
        } else {
            text->append(c);
        }
    }
    return text->toString();
}

} // namespace tq::util::text

VM_REGISTER_CLASS(tq::util::text::StringHelper, "tq.util.text.StringHelper", "java.lang.Object",
                  "..\\src\\tq_util_text_StringHelper", nullptr);
