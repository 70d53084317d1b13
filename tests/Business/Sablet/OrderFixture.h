#pragma once

// Order answers for the order lists' tests: one row per order with the columns the lists,
// the cancel and the tender filter read.
#include "Business/Sablet/QueryFixture.h"

#include <string>
#include <vector>

struct SOrderRow {
    std::string ordersno;
    std::string orderstatus = "2";
    std::string cancelflag = "F";
    std::string bsflag = "0B";
    std::string stkcode = "600000";
};

inline std::string OrderRows(const std::vector<SOrderRow>& rows)
{
    std::string text =
        "ordersno,orderdate,fundid,market,stkcode,stkname,stkfullname,bsflag,orderstatus,cancelflag,opertime,poststr;";
    for (const SOrderRow& row : rows)
        text += row.ordersno + ",20260411,880001,1," + row.stkcode + ",名" + row.ordersno + ",," + row.bsflag + "," +
                row.orderstatus + "," + row.cancelflag + ",93015,p" + row.ordersno + ";";
    return text;
}

// The request's table fields in order ("a,b,c").
inline std::string RequestFieldNames(const reqdata_test::SentRequest& request)
{
    const std::size_t start = request.text.find("&TBL_IN=");
    const std::size_t end = request.text.find(';', start);
    return start == std::string::npos || end == std::string::npos ? std::string()
                                                                  : request.text.substr(start + 8, end - start - 8);
}
