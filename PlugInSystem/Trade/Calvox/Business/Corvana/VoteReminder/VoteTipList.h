#pragma once

// The lines of the voting reminder: a title record, then one record per meeting of a held
// security that the account has not voted on.
#include <string>
#include <vector>

struct SVoteTipRecord {
    std::string company;    // companyinfo
    std::string voteCode;   // votecode
    std::string beginDate;  // meetingdatebegin
    std::string market;
    bool operator==(const SVoteTipRecord&) const = default;
};

[[nodiscard]] SVoteTipRecord VoteTipTitleRecord();

// One line per record, the title first: " ", the company padded with blanks to the widest
// company of the list, a tab, the code in 8 columns, a tab, the date in 8 columns, CR LF.
// Widths count code-page bytes, as the text is shown in a fixed-pitch Song font; longer texts
// are not cut.
[[nodiscard]] std::string FormatVoteTipList(const std::vector<SVoteTipRecord>& records);
