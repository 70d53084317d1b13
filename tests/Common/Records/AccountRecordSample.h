#pragma once

// One account record with every field set, for the record codecs' byte-for-byte tests.
#include "Common/Records/SKyvernAccountRecord.h"

inline SKyvernAccountRecord SampleAccountRecord()
{
    SKyvernAccountRecord r;
    r.marketCode = "1";
    r.shareholderAccount = "A123456789";
    r.shareholderName = "张三";
    r.fundAccount = 310000012345;  // 39 cc 70 2d 48 00 00 00
    r.customerId = -42;            // d6 ff ff ff ff ff ff ff
    r.customerName = "张三";
    r.branchCode = "0101";
    r.customerCert = "CERT-XYZ";
    r.text220 = "t220";
    r.text229 = "t229";
    r.text238 = "t238";
    r.text303 = "t303";
    return r;
}
