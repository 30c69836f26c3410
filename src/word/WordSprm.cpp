#include "WordSprm.h"

#include <QtEndian>

namespace zuva::word {

int Sprm::wordOperand() const
{
    return operand.size() < 2 ? byteOperand() : qFromLittleEndian<quint16>(operand.data());
}

int Sprm::shortOperand() const
{
    return operand.size() < 2 ? 0 : qFromLittleEndian<qint16>(operand.data());
}

quint32 Sprm::longOperand() const
{
    return operand.size() < 4 ? 0 : qFromLittleEndian<quint32>(operand.data());
}

bool SprmReader::next(Sprm &sprm)
{
    const qsizetype left = m_data.size() - m_pos;
    if (left < 2)
        return false;
    const char *p = m_data.data() + m_pos;
    const quint16 code = qFromLittleEndian<quint16>(p);
    qsizetype head = 2;
    qsizetype size = 0;
    switch (code >> 13) {
    case 0:
    case 1:
        size = 1;
        break;
    case 2:
    case 4:
    case 5:
        size = 2;
        break;
    case 3:
        size = 4;
        break;
    case 7:
        size = 3;
        break;
    default: // variable: a size byte, with two exceptions that count differently
        if (code == sprmTDefTable) {
            if (left < 4)
                return false;
            head = 4;
            size = qsizetype(qFromLittleEndian<quint16>(p + 2)) - 1;
        } else if (code == sprmPChgTabs) {
            if (left < 3)
                return false;
            head = 3;
            size = quint8(p[2]);
            if (size == 255) {
                // Deleted tabs carry a second table of close positions, so the size byte
                // cannot hold their length.
                qsizetype at = m_pos + 3;
                if (at >= m_data.size())
                    return false;
                const int deleted = quint8(m_data.at(at));
                at += 1 + 4 * deleted;
                if (at >= m_data.size())
                    return false;
                const int added = quint8(m_data.at(at));
                at += 1 + 3 * added;
                size = at - (m_pos + 3);
            }
        } else {
            if (left < 3)
                return false;
            head = 3;
            size = quint8(p[2]);
        }
        break;
    }
    if (size < 0 || head + size > left)
        return false;
    sprm.code = code;
    sprm.operand = m_data.sliced(m_pos + head, size);
    m_pos += head + size;
    return true;
}

} // namespace zuva::word
