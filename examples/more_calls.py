"""More calls, one of each kind that examples/demo.py does not make: logs in, places a
stock condition order and looks it up by its guid, queries the stock inventories and the
futures/options margin equity, then places a batch of two stock orders and lists the
day's batches.

    SSL_CERT_FILE=ca.pem ZELTO_PASSWORD=... [ZELTO_CERT_PASS=...] \\
        python3 more_calls.py --url wss://localhost:PORT/TASP/XCPXWS --personal-id ID \\
        --cert file.p12

The passwords come from the environment, never from the command line; without
ZELTO_CERT_PASS the personal id opens the certificate file. Every step that fails ends
the script with a message and a non-zero exit status.
"""
import argparse
import datetime
import os
import sys

import _zelto_kiv as z


class StepError(Exception):
    pass


def succeeded(what, result):
    """The data of a successful result; a failed one ends the script."""
    if not result.is_success:
        raise StepError(f"{what} failed: {result.message}")
    return result.data


def account_of(accounts, kind):
    found = next((a for a in accounts if a.account_type == kind), None)
    if found is None:
        raise StepError(f"login gave no {kind} account")
    return found


def condition_order(sdk, stock):
    """Buy 2000 shares of 2330 at 590 once a trade at 600 or more is seen, valid 30 days;
    then the order as the server lists it."""
    today = datetime.date.today()
    condition = z.Condition(z.TradingType.Reference, "2330", z.TriggerContent.MatchedPrice,
                            "600", z.Operator.GreaterThanOrEqual)
    order = z.ConditionOrder(z.BSAction.Buy, "2330", z.ConditionMarketType.Common,
                             z.ConditionPriceType.Limit, z.TimeInForce.ROD,
                             z.ConditionOrderType.Stock, 2000, "590")
    placed = succeeded("single_condition", sdk.stock.single_condition(
        stock, today.strftime("%Y%m%d"), (today + datetime.timedelta(days=30)).strftime("%Y%m%d"),
        z.StopSign.Full, condition, order))
    print(f"condition order placed: guid {placed.guid}")
    listed = succeeded("get_condition_order_by_id",
                       sdk.stock.get_condition_order_by_id(stock, placed.guid))
    if not listed:
        raise StepError("the condition order is not listed")
    for d in listed:
        print(f"condition order: {d.guid} {d.symbol} {d.condition_type} status {d.status}")


def account_queries(sdk, stock, futopt):
    lines = succeeded("inventories", sdk.accounting.inventories(stock))
    print(f"inventories: {len(lines)} line(s)")
    for line in lines:
        print(f"  {line.stock_no}: today {line.today_qty}, tradable {line.tradable_qty}")
    equity = succeeded("query_margin_equity", sdk.futopt_accounting.query_margin_equity(futopt))
    for e in equity:
        print(f"margin equity: {e.currency} equity {e.today_equity}, "
              f"available margin {e.available_margin}")


def batch(sdk, stock):
    orders = [z.Order(z.BSAction.Buy, symbol, 1000, z.MarketType.Common, z.PriceType.Limit,
                      z.TimeInForce.ROD, z.OrderType.Stock, price=price)
              for symbol, price in (("2330", "580"), ("2317", "105"))]
    placed = succeeded("batch_place_order", sdk.stock.batch_place_order(stock, orders))
    print(f"batch placed: {len(placed)} order(s): "
          + ", ".join(f"{r.stock_no} seq {r.seq_no}" for r in placed))
    batches = succeeded("batch_order_lists", sdk.stock.batch_order_lists(stock))
    if not batches:
        raise StepError("the day's batches do not list the batch")
    print(f"today's batches: {len(batches)}; last: {batches[-1].batch_seq_no}")


def run(args):
    password = os.environ.get("ZELTO_PASSWORD")
    if password is None:
        raise StepError("set ZELTO_PASSWORD to the login password")
    sdk = z.CoreSDK(args.url)
    accounts = succeeded("login", sdk.login(args.personal_id, password, args.cert,
                                            os.environ.get("ZELTO_CERT_PASS")))
    stock, futopt = account_of(accounts, "stock"), account_of(accounts, "futopt")
    print("logged in")
    condition_order(sdk, stock)
    account_queries(sdk, stock, futopt)
    batch(sdk, stock)
    sdk.logout()


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--url", required=True, help="trading WebSocket endpoint (wss://)")
    parser.add_argument("--personal-id", required=True)
    parser.add_argument("--cert", required=True, help="PKCS#12 certificate file")
    args = parser.parse_args(argv)
    try:
        run(args)
    except (StepError, ValueError) as e:
        print(f"more calls failed: {e}", file=sys.stderr)
        return 1
    except Exception as e:  # anything unforeseen fails just as loudly
        print(f"more calls failed: {type(e).__name__}: {e}", file=sys.stderr)
        return 1
    print("more calls finished")
    return 0


if __name__ == "__main__":
    sys.exit(main())
