// Zqr0_90.so is zqr_gen090 linked whole; its version script keeps only the
// exports of exports.txt visible.
