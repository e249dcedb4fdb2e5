/*
   SALES: the trading owner of the embedded Oracle sample server ORASAMPLE.
   Customers place orders for products; order items hold the lines; payments settle shipped orders. An order's
   SALES_REP_ID is an EMPLOYEE_ID of the owner HR.
   The rows are generated from a table of digits, so every build gets the same data.
   The script is run as the owner SALES, one statement at a time. PL/SQL units (a package with its body, a
   function, a procedure and two triggers at the end) each end with a line holding "/".
*/

CREATE TABLE CATEGORIES (
    CATEGORY_ID     NUMBER(4)     CONSTRAINT CATEGORIES_PK PRIMARY KEY,
    CATEGORY_NAME   VARCHAR2(30)  NOT NULL CONSTRAINT CATEGORIES_NAME_UK UNIQUE,
    DESCRIPTION     VARCHAR2(200)
);

CREATE TABLE CUSTOMERS (
    CUSTOMER_ID     NUMBER(8)     CONSTRAINT CUSTOMERS_PK PRIMARY KEY,
    CUSTOMER_NAME   VARCHAR2(60)  NOT NULL,
    CITY            VARCHAR2(30),
    COUNTRY         VARCHAR2(30),
    CREDIT_LIMIT    NUMBER(12,2)  DEFAULT 5000 NOT NULL,
    CREATED_ON      DATE          NOT NULL,
    STATUS          CHAR(1)       DEFAULT 'A' NOT NULL CONSTRAINT CUSTOMERS_STATUS_CK CHECK (STATUS IN ('A', 'C'))
);

CREATE TABLE PRODUCTS (
    PRODUCT_ID      NUMBER(6)     CONSTRAINT PRODUCTS_PK PRIMARY KEY,
    PRODUCT_NAME    VARCHAR2(50)  NOT NULL,
    CATEGORY_ID     NUMBER(4)     NOT NULL CONSTRAINT PRODUCTS_CATEGORY_FK REFERENCES CATEGORIES (CATEGORY_ID),
    UNIT_PRICE      NUMBER(10,2)  NOT NULL CONSTRAINT PRODUCTS_PRICE_CK CHECK (UNIT_PRICE >= 0),
    UNITS_IN_STOCK  NUMBER(6)     DEFAULT 0 NOT NULL
);

CREATE TABLE ORDERS (
    ORDER_ID        NUMBER(10)    CONSTRAINT ORDERS_PK PRIMARY KEY,
    CUSTOMER_ID     NUMBER(8)     NOT NULL CONSTRAINT ORDERS_CUSTOMER_FK REFERENCES CUSTOMERS (CUSTOMER_ID),
    ORDER_DATE      DATE          NOT NULL,
    STATUS          CHAR(1)       DEFAULT 'N' NOT NULL CONSTRAINT ORDERS_STATUS_CK CHECK (STATUS IN ('N', 'S', 'C')),
    SALES_REP_ID    NUMBER(6),
    NOTE            VARCHAR2(200)
);

CREATE TABLE ORDER_ITEMS (
    ORDER_ID        NUMBER(10)    NOT NULL CONSTRAINT ITEMS_ORDER_FK REFERENCES ORDERS (ORDER_ID),
    LINE_NO         NUMBER(3)     NOT NULL,
    PRODUCT_ID      NUMBER(6)     NOT NULL CONSTRAINT ITEMS_PRODUCT_FK REFERENCES PRODUCTS (PRODUCT_ID),
    QUANTITY        NUMBER(6)     NOT NULL CONSTRAINT ITEMS_QUANTITY_CK CHECK (QUANTITY > 0),
    UNIT_PRICE      NUMBER(10,2)  NOT NULL,
    CONSTRAINT ORDER_ITEMS_PK PRIMARY KEY (ORDER_ID, LINE_NO)
);

CREATE TABLE PAYMENTS (
    PAYMENT_ID      NUMBER(10)    CONSTRAINT PAYMENTS_PK PRIMARY KEY,
    ORDER_ID        NUMBER(10)    NOT NULL CONSTRAINT PAYMENTS_ORDER_FK REFERENCES ORDERS (ORDER_ID),
    PAID_ON         DATE          NOT NULL,
    AMOUNT          NUMBER(12,2)  NOT NULL CONSTRAINT PAYMENTS_AMOUNT_CK CHECK (AMOUNT > 0)
);

CREATE INDEX CUSTOMERS_NAME_IX ON CUSTOMERS (CUSTOMER_NAME);
CREATE INDEX ORDERS_CUSTOMER_IX ON ORDERS (CUSTOMER_ID);
CREATE INDEX ORDERS_DATE_IX ON ORDERS (ORDER_DATE);
CREATE INDEX ITEMS_PRODUCT_IX ON ORDER_ITEMS (PRODUCT_ID);

CREATE SEQUENCE CUSTOMERS_SEQ START WITH 203 NOCACHE;
CREATE SEQUENCE ORDERS_SEQ START WITH 2001 INCREMENT BY 1 NOCACHE;
CREATE SEQUENCE PAYMENTS_SEQ START WITH 5001 INCREMENT BY 1 CACHE 20;

/* ---------------------------------------------------------------- rows */

INSERT INTO CATEGORIES VALUES (1, 'Beverages', 'Soft drinks, coffees, teas, beers and ales');
INSERT INTO CATEGORIES VALUES (2, 'Condiments', 'Sweet and savoury sauces, relishes, spreads and seasonings');
INSERT INTO CATEGORIES VALUES (3, 'Confections', 'Desserts, candies and sweet breads');
INSERT INTO CATEGORIES VALUES (4, 'Dairy Products', 'Cheeses');
INSERT INTO CATEGORIES VALUES (5, 'Grains', 'Breads, crackers, pasta and cereal');
INSERT INTO CATEGORIES VALUES (6, 'Meat', 'Prepared meats');
INSERT INTO CATEGORIES VALUES (7, 'Produce', 'Dried fruit and bean curd');
INSERT INTO CATEGORIES VALUES (8, 'Seafood', 'Seaweed and fish');
INSERT INTO CATEGORIES VALUES (9, 'Tools', NULL);
INSERT INTO CATEGORIES VALUES (10, 'Чай', 'Чёрный и зелёный чай');

CREATE TABLE GEN_DIGITS (D NUMBER(1));
INSERT INTO GEN_DIGITS SELECT 0 FROM DUAL UNION ALL SELECT 1 FROM DUAL UNION ALL SELECT 2 FROM DUAL
    UNION ALL SELECT 3 FROM DUAL UNION ALL SELECT 4 FROM DUAL UNION ALL SELECT 5 FROM DUAL
    UNION ALL SELECT 6 FROM DUAL UNION ALL SELECT 7 FROM DUAL UNION ALL SELECT 8 FROM DUAL
    UNION ALL SELECT 9 FROM DUAL;
CREATE TABLE GEN_ROWS AS
    SELECT d.D * 1000 + c.D * 100 + b.D * 10 + a.D AS N, a.D AS D0, b.D AS D1, c.D AS D2, d.D AS D3
      FROM GEN_DIGITS a, GEN_DIGITS b, GEN_DIGITS c, GEN_DIGITS d;

-- 200 customers, every name once: a first word by the ones, a second by the tens, a form by the hundreds.
INSERT INTO CUSTOMERS
    SELECT N + 1,
           DECODE(D0, 0, 'Alpine', 1, 'Blue', 2, 'Crown', 3, 'Delta', 4, 'Eastern', 5, 'First', 6, 'Golden',
                  7, 'Harbour', 8, 'Island', 'Jade')
               || ' '
               || DECODE(D1, 0, 'Foods', 1, 'Traders', 2, 'Markets', 3, 'Imports', 4, 'Grocers', 5, 'Stores',
                         6, 'Kitchens', 7, 'Cellars', 8, 'Bakeries', 'Delis')
               || DECODE(D2, 0, ' Ltd', ' GmbH'),
           DECODE(D1, 0, 'London', 1, 'Paris', 2, 'Berlin', 3, 'Madrid', 4, 'Rome', 5, 'Vienna', 6, 'Oslo',
                  7, 'Lisbon', 8, 'Prague', 'Dublin'),
           DECODE(D1, 0, 'UK', 1, 'France', 2, 'Germany', 3, 'Spain', 4, 'Italy', 5, 'Austria', 6, 'Norway',
                  7, 'Portugal', 8, 'Czechia', 'Ireland'),
           DECODE(D0, 0, 10000, 1, 2500, 5000) + D2 * 1000,
           TO_DATE(TO_CHAR(2018 + D2) || '-' || TO_CHAR(1 + D0) || '-' || TO_CHAR(1 + D1), 'YYYY-MM-DD'),
           DECODE(D0, 9, DECODE(D1, 9, 'C', 'A'), 'A')
      FROM GEN_ROWS
     WHERE N < 200;
INSERT INTO CUSTOMERS (CUSTOMER_ID, CUSTOMER_NAME, CITY, COUNTRY, CREATED_ON)
    VALUES (201, 'ООО «Ромашка»', 'Москва', 'Россия', TO_DATE('2021-03-01', 'YYYY-MM-DD'));
INSERT INTO CUSTOMERS (CUSTOMER_ID, CUSTOMER_NAME, CITY, COUNTRY, CREDIT_LIMIT, CREATED_ON)
    VALUES (202, 'O''Brien & Sons', 'Cork', 'Ireland', 7500, TO_DATE('2021-04-15', 'YYYY-MM-DD'));

-- 100 products, ten to a category.
INSERT INTO PRODUCTS
    SELECT N + 1,
           DECODE(D1, 0, 'Tea', 1, 'Syrup', 2, 'Chocolate', 3, 'Cheese', 4, 'Bread', 5, 'Sausage', 6, 'Apples',
                  7, 'Salmon', 8, 'Knife', 'Чай')
               || ' No. ' || TO_CHAR(D0 + 1),
           D1 + 1,
           5 + D0 * 3.5 + D1 * 12.25,
           D0 * 10 + D1 * 3
      FROM GEN_ROWS
     WHERE N < 100;

-- 2,000 orders over 2022 and 2023; every tenth one cancelled, every tenth still new.
INSERT INTO ORDERS (ORDER_ID, CUSTOMER_ID, ORDER_DATE, STATUS, SALES_REP_ID)
    SELECT N + 1,
           1 + D3 * 100 + D1 * 10 + D0,
           TO_DATE(TO_CHAR(2022 + D3) || '-' || TO_CHAR(1 + D2) || '-' || TO_CHAR(1 + D0 + D1), 'YYYY-MM-DD'),
           DECODE(D1, 9, 'C', DECODE(D0, 0, 'N', 'S')),
           100 + D0 * 10 + D2
      FROM GEN_ROWS
     WHERE N < 2000;

-- One to three lines an order: 4,000 order items.
INSERT INTO ORDER_ITEMS
    SELECT N + 1, 1, 1 + D1 * 10 + D2, 1 + D0 + D3, (SELECT UNIT_PRICE FROM PRODUCTS WHERE PRODUCT_ID = 1 + D1 * 10 + D2)
      FROM GEN_ROWS
     WHERE N < 2000;
INSERT INTO ORDER_ITEMS
    SELECT N + 1, 2, 1 + D2 * 10 + D0, 2 + D1, (SELECT UNIT_PRICE FROM PRODUCTS WHERE PRODUCT_ID = 1 + D2 * 10 + D0)
      FROM GEN_ROWS
     WHERE N < 2000 AND D0 >= 3;
INSERT INTO ORDER_ITEMS
    SELECT N + 1, 3, 1 + D0 * 10 + D1, 1 + D2, (SELECT UNIT_PRICE FROM PRODUCTS WHERE PRODUCT_ID = 1 + D0 * 10 + D1)
      FROM GEN_ROWS
     WHERE N < 2000 AND D0 >= 7;

-- Each shipped order is paid in full on its order date.
INSERT INTO PAYMENTS
    SELECT 1000 + o.ORDER_ID, o.ORDER_ID, o.ORDER_DATE,
           (SELECT SUM(i.QUANTITY * i.UNIT_PRICE) FROM ORDER_ITEMS i WHERE i.ORDER_ID = o.ORDER_ID)
      FROM ORDERS o
     WHERE o.STATUS = 'S';

UPDATE ORDERS SET NOTE = 'Deliver to the back door' WHERE ORDER_ID IN (7, 77, 777);

DROP TABLE GEN_ROWS;
DROP TABLE GEN_DIGITS;

CREATE OR REPLACE VIEW ORDER_TOTALS AS
    SELECT o.ORDER_ID, o.CUSTOMER_ID, o.ORDER_DATE, o.STATUS, SUM(i.QUANTITY * i.UNIT_PRICE) AS TOTAL
      FROM ORDERS o, ORDER_ITEMS i
     WHERE i.ORDER_ID = o.ORDER_ID
     GROUP BY o.ORDER_ID, o.CUSTOMER_ID, o.ORDER_DATE, o.STATUS;

CREATE OR REPLACE VIEW CUSTOMER_SALES AS
    SELECT c.CUSTOMER_ID, c.CUSTOMER_NAME, c.COUNTRY, COUNT(t.ORDER_ID) AS ORDERS, NVL(SUM(t.TOTAL), 0) AS SALES
      FROM CUSTOMERS c LEFT JOIN ORDER_TOTALS t ON t.CUSTOMER_ID = c.CUSTOMER_ID AND t.STATUS <> 'C'
     GROUP BY c.CUSTOMER_ID, c.CUSTOMER_NAME, c.COUNTRY;

CREATE OR REPLACE PACKAGE ORDER_PKG AS
    -- Placing, paying and closing orders.
    FUNCTION ORDER_TOTAL (p_order_id IN NUMBER) RETURN NUMBER;
    PROCEDURE ADD_ITEM (p_order_id IN NUMBER, p_product_id IN NUMBER, p_quantity IN NUMBER DEFAULT 1);
    PROCEDURE PAY (p_order_id IN NUMBER, p_amount IN NUMBER);
    PROCEDURE SHIP_ORDER (p_order_id IN NUMBER);
    PROCEDURE CLOSE_ORDER (p_order_id IN NUMBER);
    FUNCTION OPEN_ORDERS (p_customer_id IN NUMBER) RETURN NUMBER;
END ORDER_PKG;
/

CREATE OR REPLACE PACKAGE BODY ORDER_PKG AS
    FUNCTION ORDER_TOTAL (p_order_id IN NUMBER) RETURN NUMBER IS
        v_total NUMBER;
    BEGIN
        SELECT NVL(SUM(QUANTITY * UNIT_PRICE), 0) INTO v_total FROM ORDER_ITEMS WHERE ORDER_ID = p_order_id;
        RETURN v_total;
    END ORDER_TOTAL;

    PROCEDURE ADD_ITEM (p_order_id IN NUMBER, p_product_id IN NUMBER, p_quantity IN NUMBER DEFAULT 1) IS
        v_line NUMBER;
    BEGIN
        SELECT NVL(MAX(LINE_NO), 0) + 1 INTO v_line FROM ORDER_ITEMS WHERE ORDER_ID = p_order_id;
        INSERT INTO ORDER_ITEMS (ORDER_ID, LINE_NO, PRODUCT_ID, QUANTITY, UNIT_PRICE)
        SELECT p_order_id, v_line, PRODUCT_ID, p_quantity, UNIT_PRICE FROM PRODUCTS WHERE PRODUCT_ID = p_product_id;
    END ADD_ITEM;

    PROCEDURE PAY (p_order_id IN NUMBER, p_amount IN NUMBER) IS
    BEGIN
        INSERT INTO PAYMENTS (PAYMENT_ID, ORDER_ID, PAID_ON, AMOUNT)
        VALUES (PAYMENTS_SEQ.NEXTVAL, p_order_id, SYSDATE, p_amount);
        UPDATE ORDERS SET STATUS = 'S' WHERE ORDER_ID = p_order_id AND STATUS = 'N';
    END PAY;

    PROCEDURE SHIP_ORDER (p_order_id IN NUMBER) IS
        v_status ORDERS.STATUS%TYPE;
    BEGIN
        SELECT STATUS INTO v_status FROM ORDERS WHERE ORDER_ID = p_order_id FOR UPDATE;
        IF v_status <> 'N' THEN
            RAISE_APPLICATION_ERROR(-20002, 'Order ' || p_order_id || ' is not new');
        END IF;
        UPDATE ORDERS SET STATUS = 'S' WHERE ORDER_ID = p_order_id;
    END SHIP_ORDER;

    PROCEDURE CLOSE_ORDER (p_order_id IN NUMBER) IS
    BEGIN
        UPDATE ORDERS SET STATUS = 'C' WHERE ORDER_ID = p_order_id;
    END CLOSE_ORDER;

    FUNCTION OPEN_ORDERS (p_customer_id IN NUMBER) RETURN NUMBER IS
        v_count NUMBER;
    BEGIN
        SELECT COUNT(*) INTO v_count FROM ORDERS WHERE CUSTOMER_ID = p_customer_id AND STATUS = 'N';
        RETURN v_count;
    END OPEN_ORDERS;
END ORDER_PKG;
/

CREATE OR REPLACE FUNCTION CUSTOMER_BALANCE (p_customer_id IN NUMBER) RETURN NUMBER IS
    -- What a customer's open orders still owe.
    v_owed NUMBER;
BEGIN
    SELECT NVL(SUM(t.TOTAL), 0) INTO v_owed
      FROM ORDER_TOTALS t
     WHERE t.CUSTOMER_ID = p_customer_id AND t.STATUS = 'N';
    RETURN v_owed;
END CUSTOMER_BALANCE;
/

CREATE OR REPLACE PROCEDURE NEW_ORDER (p_customer_id IN NUMBER, p_sales_rep_id IN NUMBER,
                                       p_order_id OUT NUMBER) IS
BEGIN
    INSERT INTO ORDERS (ORDER_ID, CUSTOMER_ID, ORDER_DATE, STATUS, SALES_REP_ID)
    VALUES (ORDERS_SEQ.NEXTVAL, p_customer_id, SYSDATE, 'N', p_sales_rep_id)
    RETURNING ORDER_ID INTO p_order_id;
END NEW_ORDER;
/

CREATE OR REPLACE TRIGGER ORDERS_BI
    BEFORE INSERT ON ORDERS
    FOR EACH ROW
    WHEN (NEW.ORDER_ID IS NULL)
BEGIN
    SELECT ORDERS_SEQ.NEXTVAL INTO :NEW.ORDER_ID FROM DUAL;
END;
/

CREATE OR REPLACE TRIGGER CUSTOMERS_BIU
    BEFORE INSERT OR UPDATE OF CREDIT_LIMIT ON CUSTOMERS
    FOR EACH ROW
BEGIN
    IF :NEW.CREDIT_LIMIT < 0 THEN
        RAISE_APPLICATION_ERROR(-20001, 'The credit limit of ' || :NEW.CUSTOMER_NAME || ' may not be negative');
    END IF;
END;
/
